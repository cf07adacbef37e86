#pragma once

// A small world for the character's tests: a scene with physics and a frame
// loop, the real content folder, a floor, and helpers to load the real
// character and to run frames at a fixed frame time.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/EngineComponents.h"
#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/frame/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "game/character/CharacterComponents.h"

namespace game::testing {

inline void RegisterOnce() {
  static const bool done = [] {
    engine::RegisterEngineComponents();
    RegisterCharacterComponents();
    return true;
  }();
  (void)done;
}

/// A content root for one test: the real content folders linked in, plus a
/// writable "test" folder for fixtures (poses written by the test itself).
class TestContent {
 public:
  TestContent() {
    namespace fs = std::filesystem;
    root_ = fs::path(RAGNAP_BINARY_DIR) / ("character-test-content-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(counter_++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "test");
    const fs::path real = fs::path(RAGNAP_SOURCE_DIR) / "content";
    for (const auto& entry : fs::directory_iterator(real)) {
      fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    }
  }
  ~TestContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& Root() const { return root_; }
  /// Writes `text` to test/<name> and returns its content path.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  static inline int counter_ = 0;
  std::filesystem::path root_;
};

/// Every build error fails the test: the shipped content must load clean.
inline void ExpectBuilt(const engine::BuildReport& report) {
  for (const std::string& e : report.errors) {
    ADD_FAILURE() << e;
  }
}

class CharacterWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  CharacterWorld() : assets(content.Root()), physics(scene), loop(scene) {
    RegisterOnce();
    scene.SetAssets(&assets);
  }
  ~CharacterWorld() { scene.Clear(); }

  /// A static box whose top face is y = 0, tagged "Ground".
  engine::SceneObject& Floor() {
    engine::SceneObject& floor = scene.CreateObject("Floor");
    floor.SetTag("Ground");
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    return floor;
  }

  /// Builds a template from content (e.g. "templates/sleeper.json"); fails the test on build errors.
  engine::SceneObject& Load(const std::string& path) {
    std::string error;
    auto asset = assets.Load<engine::TemplateAsset>(path, error);
    EXPECT_TRUE(asset) << error;
    engine::BuildReport report;
    engine::SceneObject& root = engine::Instantiate(scene, assets, *asset, nullptr, &report);
    ExpectBuilt(report);
    return root;
  }

  /// Builds a template given as JSON text (a level fixture).
  engine::SceneObject& LoadJson(const std::string& text) {
    engine::TemplateAsset asset;
    asset.path = "test/fixture.json";
    asset.root = nlohmann::json::parse(text);
    engine::BuildReport report;
    engine::SceneObject& root = engine::Instantiate(scene, assets, asset, nullptr, &report);
    ExpectBuilt(report);
    return root;
  }

  void Frame(float seconds = kFrame) { loop.RunFrame(seconds); }
  void Frames(int count, float seconds = kFrame) {
    for (int i = 0; i < count; ++i) loop.RunFrame(seconds);
  }
  void RunFor(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  TestContent content;
  engine::Scene scene;
  engine::Assets assets;
  engine::PhysicsWorld physics;
  engine::FrameLoop loop;
};

inline std::string TestContent::Write(const std::string& name, const std::string& text) const {
  const std::filesystem::path file = root_ / "test" / name;
  FILE* f = std::fopen(file.c_str(), "wb");
  EXPECT_NE(f, nullptr) << file;
  if (f) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return "test/" + name;
}

}  // namespace game::testing
