#pragma once

// Plays a shipped level the way a player does, frame by frame, for the
// frame-cost benchmarks and tests: start it, grab a bone, drag it around,
// let go, wait until everything rests.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"
#include "game/services/RemoteConfig.h"

namespace game::testing {

class LevelDriver {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  /// A game on the content folder with its own fresh data folder, drawing
  /// through `backend` (null: nothing is drawn). Null with `error` set when
  /// it cannot start.
  static std::unique_ptr<LevelDriver> Create(const std::filesystem::path& contentDir, std::string& error,
                                             std::unique_ptr<engine::RenderBackend> backend = nullptr) {
    engine::Log::SetConsole(false);
    std::unique_ptr<LevelDriver> driver(new LevelDriver());
    std::string pattern = (std::filesystem::temp_directory_path() / "ragnap-driver-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      error = "cannot make a data folder";
      return nullptr;
    }
    driver->dataDir_ = pattern;
    GameOptions options;
    options.contentDir = contentDir;
    options.dataDir = driver->dataDir_;
    options.adverts.autoClose = true;
    options.backend = std::move(backend);
    driver->runtime_ = GameRuntime::Create(std::move(options), error);
    if (!driver->runtime_) return nullptr;
    return driver;
  }

  /// The level templates of the catalogue, in order ("levels/futon.json").
  static std::vector<std::string> CatalogueLevels(const std::filesystem::path& contentDir) {
    std::ifstream in(contentDir / "catalogue.json");
    const nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false, true);
    std::vector<std::string> out;
    if (!catalogue.is_object()) return out;
    for (const auto& set : catalogue.value("sets", nlohmann::json::array())) {
      for (const auto& level : set.value("Levels", nlohmann::json::array())) {
        out.push_back(level.value("levelPrefab", ""));
      }
    }
    return out;
  }

  /// "futon" for "levels/futon.json".
  static std::string Stem(const std::string& prefab) {
    const auto slash = prefab.find_last_of('/');
    const size_t from = slash == std::string::npos ? 0 : slash + 1;
    return prefab.substr(from, prefab.find_last_of('.') - from);
  }

  /// The first object called `name` with a rigid body under the level, as a
  /// path from the level root; empty if none.
  std::string BonePath(const std::string& name) const {
    engine::SceneObject* level = Level();
    std::string found;
    if (!level) return found;
    level->VisitSubtree(false, [&](const engine::SceneObject& o) {
      if (o.Name() != name || !o.GetComponent<engine::RigidBody>()) return true;
      std::string path = o.Name();
      for (const engine::Transform* t = o.GetTransform().Parent(); t && &t->GetSceneObject() != level;
           t = t->Parent()) {
        path = t->GetSceneObject().Name() + "/" + path;
      }
      found = path;
      return false;
    });
    return found;
  }

  /// Grabs the level's (first) hand, or its hips when it has no hand.
  [[nodiscard]] bool GrabHand(std::string& error) {
    std::string path = BonePath("Hand");
    if (path.empty()) path = BonePath("Hips");
    if (path.empty()) {
      error = "no hand and no hips to grab";
      return false;
    }
    return Grab(path, error);
  }

  ~LevelDriver() {
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  GameRuntime& Runtime() { return *runtime_; }
  void Frame() { runtime_->Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  /// Prepares `prefab` (a catalogue level, "levels/futon.json"), taps the
  /// start screen away and waits until the player may grab. Call before the
  /// first frame.
  [[nodiscard]] bool StartLevel(const std::string& prefab, std::string& error) {
    GameManager* manager = GameManager::instance;
    if (!manager || !manager->gameData) {
      error = "no game manager";
      return false;
    }
    std::vector<int> order;
    const std::string remote = RemoteConfig::GetInstance().Get("level_index_value", manager->defaultLevelIndexList);
    if (!GameManager::InitLevelList(remote, order)) {
      order.clear();
      GameManager::InitLevelList(manager->defaultLevelIndexList, order);
    }
    const int index = GameManager::FirstIndexOf(*manager->gameData, order, prefab);
    if (index < 0) {
      error = prefab + " is not in the catalogue";
      return false;
    }
    runtime_->Settings().SetInt("Level", index);
    Frames(30);
    engine::Input& input = runtime_->Scene().GetInput();
    const glm::vec2 start = glm::vec2(540.0f, 1700.0f) * (input.ScreenSize() / glm::vec2(1080.0f, 1920.0f));
    input.Press(start);
    Frame();
    input.Release(start);
    Frame();
    for (int i = 0; i < 180 && !Controller()->ready; ++i) Frame();
    if (!Controller()->ready) {
      error = prefab + ": never ready to grab";
      return false;
    }
    return true;
  }

  engine::SceneObject* Level() const {
    return GameManager::instance ? GameManager::instance->CurrentScenePrefab() : nullptr;
  }

  JointController* Controller() const { return runtime_->Main().GetComponentInChildren<JointController>(); }

  /// Presses on the object at `path` under the level root and holds it.
  [[nodiscard]] bool Grab(const std::string& path, std::string& error) {
    engine::SceneObject* level = Level();
    engine::Transform* bone = level ? level->GetTransform().Find(path) : nullptr;
    engine::Camera* camera = engine::Camera::Main(runtime_->Scene());
    if (!bone || !camera) {
      error = "nothing to grab at " + path;
      return false;
    }
    centre_ = bone->Position();
    pointer_ = glm::vec2(camera->WorldToScreenPoint(centre_));
    runtime_->Scene().GetInput().Press(pointer_);
    Frame();
    angle_ = 0.0f;
    if (!Controller()->GrabbedRigidbody()) {
      error = "the press at " + path + " grabbed nothing";
      return false;
    }
    return true;
  }

  /// One frame of dragging the held bone round a circle of `radius` metres
  /// about where it was grabbed, once every two seconds.
  void DragFrame(float radius = 0.35f) {
    angle_ += kFrame * 3.14159265f;
    const glm::vec3 at = centre_ + radius * glm::vec3(std::cos(angle_) - 1.0f, 0.0f, std::sin(angle_));
    if (engine::Camera* camera = engine::Camera::Main(runtime_->Scene())) {
      pointer_ = glm::vec2(camera->WorldToScreenPoint(at));
    }
    runtime_->Scene().GetInput().Move(pointer_);
    Frame();
  }

  void Release() {
    runtime_->Scene().GetInput().Release(pointer_);
    Frame();
  }

  /// Every dynamic body of the level asleep.
  bool LevelAsleep() const {
    engine::SceneObject* level = Level();
    if (!level) return false;
    for (engine::RigidBody* body : level->GetComponentsInChildren<engine::RigidBody>()) {
      if (!body->IsKinematic() && !body->IsSleeping()) return false;
    }
    return true;
  }

  /// Runs frames until the level sleeps, at most `seconds`; whether it did.
  bool WaitAsleep(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      if (LevelAsleep()) return true;
      Frame();
    }
    return LevelAsleep();
  }

 private:
  LevelDriver() = default;

  std::filesystem::path dataDir_;
  std::unique_ptr<GameRuntime> runtime_;
  glm::vec3 centre_{0.0f};
  glm::vec2 pointer_{0.0f};
  float angle_ = 0.0f;
};

}  // namespace game::testing
