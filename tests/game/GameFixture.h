#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/FadeGroup.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"
#include "game/services/Kestrum.h"
#include "game/services/RemoteConfig.h"
#include "game/services/TQAdvertisementManager.h"
#include "game/ui/UIHandler.h"

namespace game::testing {

struct GameBootOptions {
  /// Remote configuration values over the compiled-in defaults; the shipped
  /// file is left out unless `shippedRemote` is set (then they go on top of it).
  std::vector<std::pair<std::string, std::string>> remote;
  bool shippedRemote = false;
  /// Stored settings before the first frame.
  std::vector<std::pair<std::string, int>> settings;
  AdvertFill adverts = [] {
    AdvertFill fill;
    fill.autoClose = true;
    return fill;
  }();
  /// Runs after the main scene is built and before its first frame.
  std::function<void(GameRuntime&)> beforeFirstFrame;
  bool runFirstFrame = true;
};

/// The real game on the shipped main scene, drawing nothing, with a fresh
/// data folder: boot it, then drive frames and the pointer.
class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  using BootOptions = GameBootOptions;

  void Boot(BootOptions options = {}) {
    engine::Log::SetConsole(false);
    GameOptions game;
    game.contentDir = RAGNAP_SOURCE_DIR "/content";
    game.dataDir = data.Path();
    game.adverts = options.adverts;
    std::string error;
    runtime = GameRuntime::Create(std::move(game), error);
    ASSERT_TRUE(runtime) << error;
    // Read by the components' first-frame set-up, so this is still in time.
    if (!options.shippedRemote) RemoteConfig::GetInstance().Clear();
    for (const auto& [key, value] : options.remote) RemoteConfig::GetInstance().Set(key, value);
    for (const auto& [key, value] : options.settings) runtime->Settings().SetInt(key, value);
    sink = Kestrum::AddSink([this](const AnalyticsEvent& e) { analytics.push_back(e); });
    if (options.beforeFirstFrame) options.beforeFirstFrame(*runtime);
    if (options.runFirstFrame) Frame();
  }

  void TearDown() override {
    if (sink >= 0) Kestrum::RemoveSink(sink);
    runtime.reset();
    RemoteConfig::GetInstance().Clear();
  }

  /// The app starts again on the same data folder (what it saved is kept).
  void Restart(BootOptions options = {}) {
    TearDown();
    sink = -1;
    Boot(std::move(options));
  }

  /// Back to a fresh install: no runtime, an empty data folder, nothing captured.
  void Reset() {
    TearDown();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
    analytics.clear();
    log.Clear();
    sink = -1;
  }

  void Frame() { runtime->Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  engine::Input& Input() { return runtime->Scene().GetInput(); }
  /// Where a world point is seen, in window pixels.
  glm::vec2 ScreenOf(glm::vec3 world) {
    return glm::vec2(engine::Camera::Main(runtime->Scene())->WorldToScreenPoint(world));
  }
  void Tap(glm::vec2 at = {540.0f, 1500.0f}) {
    Input().Press(at);
    Frame();
    Input().Release(at);
    Frame();
  }
  /// Taps to start the stage and waits until presses count.
  void StartStage() {
    Tap();
    for (int i = 0; i < 120 && !Joints().ready; ++i) Frame();
    ASSERT_TRUE(Joints().ready) << "the stage did not start";
  }

  GameManager& Game() { return *GameManager::instance; }
  UIHandler& Ui() { return *UIHandler::instance; }
  JointController& Joints() { return *Game().GetSceneObject().GetComponent<JointController>(); }
  engine::SceneObject* Level(const std::string& path = "") {
    engine::SceneObject* level = Game().CurrentScenePrefab();
    if (!level || path.empty()) return level;
    engine::Transform* t = level->GetTransform().Find(path);
    return t ? &t->GetSceneObject() : nullptr;
  }
  int CountAnalytics(const std::string& type, int level) const {
    int n = 0;
    for (const auto& e : analytics) n += e.type == type && e.level == level;
    return n;
  }

  TempFolder data;
  engine::LogCapture log;
  std::unique_ptr<GameRuntime> runtime;
  std::vector<AnalyticsEvent> analytics;
  int sink = -1;
};

}  // namespace game::testing
