#include "game/headless/HeadlessRunner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Log.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "game/GameRuntime.h"
#include "game/core/Coin.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"
#include "game/services/Kestrum.h"
#include "game/services/RemoteConfig.h"
#include "game/services/TQAdvertisementManager.h"
#include "game/ui/UIHandler.h"

namespace game {
namespace {

using nlohmann::json;

constexpr glm::vec2 kReference{1080.0f, 1920.0f};

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

/// A fresh folder for one run's settings and analytics, removed with it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ragnap-run-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class Session {
 public:
  Session(const Script& script, const RunnerOptions& options) : script_(script), options_(options) {}

  int Go(std::string& error) {
    if (!options_.tracePath.empty()) {
      trace_.open(options_.tracePath, std::ios::trunc);
      if (!trace_) {
        error = "trace: cannot write " + options_.tracePath.string();
        return 1;
      }
    }
    std::filesystem::path dataDir = options_.dataDir;
    if (dataDir.empty()) {
      if (temp_.Path().empty()) {
        error = "data folder: cannot make a temporary folder";
        return 1;
      }
      dataDir = temp_.Path();
    }

    GameOptions game;
    game.contentDir = options_.contentDir;
    game.dataDir = dataDir;
    game.remoteConfig = options_.remoteConfig;
    // The simulated viewer closes adverts itself: nobody watches a headless run.
    game.adverts.autoClose = true;
    if (script_.adverts) {
      std::string why;
      AdvertFill::Parse(*script_.adverts, game.adverts, game.adverts, why);
    }
    if (options_.drawPixels) {
      engine::SdlAppOptions window;
      window.hidden = true;
      window.pauseWhenInactive = false;
      window.vsync = false;
      std::string why;
      app_ = engine::SdlApp::Open(window, why);
      if (!app_) {
        error = "screenshot: " + why;
        return 1;
      }
      auto backend = engine::GlesBackend::Create(options_.contentDir, why);
      if (!backend) {
        error = "screenshot: " + why;
        return 1;
      }
      game.backend = std::move(backend);
    }

    logSink_ = engine::Log::AddSink([this](engine::Log::Level level, std::string_view line) {
      static constexpr const char* kLevels[] = {"debug", "warning", "error"};
      Emit({{"kind", "log"}, {"level", kLevels[static_cast<int>(level)]}, {"text", std::string(line)}});
    });
    std::string why;
    runtime_ = GameRuntime::Create(std::move(game), why);
    if (!runtime_) {
      engine::Log::RemoveSink(logSink_);
      error = why;
      return 1;
    }
    if (app_) {
      const glm::ivec2 size = app_->WindowSize();
      runtime_->Scene().GetInput().SetScreenSize(glm::vec2(size));
      runtime_->Renderer().SetFramebufferSize(app_->DrawableSize());
    }
    Subscribe();
    for (const auto& [key, value] : script_.settings) runtime_->Settings().SetInt(key, value);
    if (!script_.settings.empty() && !runtime_->Settings().Save()) engine::Log::Warning("script: settings not saved");
    RemoteConfig::GetInstance().Merge(script_.remoteConfig, "script: remoteConfig");

    int code = 0;
    for (size_t i = 0; i < script_.steps.size() && code == 0; ++i) {
      std::string failure;
      if (!Step(script_.steps[i], failure)) {
        error = "script: step " + std::to_string(i + 1) + ": " + failure;
        code = 1;
      }
      if (runtime_->Scene().GetTime().quitRequested) break;
    }
    if (code == 0 && !options_.screenshotPath.empty() && options_.screenshotFrame == 0) {
      std::string failure;
      if (!Screenshot(options_.screenshotPath, failure)) {
        error = failure;
        code = 1;
      }
    }
    Final();
    Unsubscribe();
    engine::Log::RemoveSink(logSink_);
    runtime_.reset();
    return code;
  }

 private:
  void Emit(json line) {
    json out{{"frame", runtime_ ? runtime_->Scene().GetTime().frameCount : 0}};
    out.update(line);
    if (trace_.is_open()) trace_ << out.dump() << '\n';
    if (options_.captured) options_.captured->push_back(out);
  }

  void Subscribe() {
    analyticsSink_ = Kestrum::AddSink([this](const AnalyticsEvent& e) {
      json line = e.ToJson();
      line["kind"] = "analytics";
      Emit(line);
    });
    advertSink_ = TQAdvertisementManager::Instance().AddSink([this](const AdvertEvent& e) {
      json line = e.ToJson();
      line["kind"] = "advert";
      Emit(line);
    });
    hapticSink_ = runtime_->Haptics().AddSink([this](const HapticPulse& p) {
      Emit({{"kind", "haptic"}, {"pattern", std::string(Haptics::PatternName(p.pattern))}});
    });
    attributionSink_ = runtime_->Attribution().AddSink(
        [this](const AttributionEvent& e) { Emit({{"kind", "attribution"}, {"token", e.Token()}}); });
  }

  void Unsubscribe() {
    Kestrum::RemoveSink(analyticsSink_);
    TQAdvertisementManager::Instance().RemoveSink(advertSink_);
    runtime_->Haptics().RemoveSink(hapticSink_);
    runtime_->Attribution().RemoveSink(attributionSink_);
  }

  // --- frames and what they show --------------------------------------------

  void Frame() {
    runtime_->Frame(script_.frameTime);
    if (app_) app_->Present();
    Observe();
    const auto frame = runtime_->Scene().GetTime().frameCount;
    if (!options_.screenshotPath.empty() && options_.screenshotFrame == frame) {
      std::string failure;
      if (!Screenshot(options_.screenshotPath, failure)) Emit({{"kind", "log"}, {"level", "error"}, {"text", failure}});
    }
  }

  /// Panels shown, outcomes accepted and levels prepared, read off the game's
  /// state after each frame.
  void Observe() {
    UIHandler* ui = UIHandler::instance;
    GameManager* game = GameManager::instance;
    JointController* joints = game ? game->GetSceneObject().GetComponent<JointController>() : nullptr;
    const bool ready = joints && joints->ready;
    auto shown = [](engine::FadeGroup* panel) { return panel && panel->GetSceneObject().ActiveSelf(); };
    const bool completed = ui && shown(ui->stageCompleted.Get());
    const bool failed = ui && shown(ui->stageFailed.Get());
    if (completed && !completedShown_) {
      Emit({{"kind", "panel"}, {"name", ui->stageCompleted->GetSceneObject().Name()}});
      ++panels_;
      if (wasReady_ && !ready) Outcome("completed");
    }
    if (failed && !failedShown_) {
      Emit({{"kind", "panel"}, {"name", ui->stageFailed->GetSceneObject().Name()}});
      ++panels_;
      if (wasReady_ && !ready) Outcome("failed");
    }
    completedShown_ = completed;
    failedShown_ = failed;
    wasReady_ = ready;

    engine::SceneObject* level = game ? game->CurrentScenePrefab() : nullptr;
    if (level && level != lastLevel_.Get()) {
      lastLevel_ = level;
      ++levels_;
      const int position = game->CalculatedLevelNewIndex();
      const auto& order = game->LevelList();
      Emit({{"kind", "level"},
            {"index", game->currentLevelIndex},
            {"number", game->currentLevelIndex + 1},
            {"set", game->CalculatedSetIndex()},
            {"position", position},
            {"entry", position >= 0 && position < static_cast<int>(order.size()) ? order[size_t(position)] : -1},
            {"name", level->Name()}});
    }
  }

  void Outcome(const char* result) {
    ++outcomes_;
    lastOutcome_ = result;
    Emit({{"kind", "outcome"}, {"result", result}, {"number", GameManager::instance->currentLevelIndex +
                                                                  (std::string(result) == "completed" ? 0 : 1)}});
  }

  void Final() {
    GameManager* game = GameManager::instance;
    JointController* joints = game ? game->GetSceneObject().GetComponent<JointController>() : nullptr;
    json settings = json::object();
    for (const auto& [key, value] : runtime_->Settings().Entries()) settings[key] = value;
    Emit({{"kind", "final"},
          {"levelIndex", game ? game->currentLevelIndex : -1},
          {"coins", Coin::Get(runtime_->Settings())},
          {"ready", joints && joints->ready},
          {"settings", settings}});
  }

  // --- pointer --------------------------------------------------------------

  glm::vec2 Window(glm::vec2 reference) const {
    return reference * (runtime_->Scene().GetInput().ScreenSize() / kReference);
  }

  engine::SceneObject* FindObject(const std::string& path) const {
    // "Level/..." names the level being played, whatever its template's name.
    if (path == "Level" || path.starts_with("Level/")) {
      engine::SceneObject* level = GameManager::instance ? GameManager::instance->CurrentScenePrefab() : nullptr;
      if (!level) return nullptr;
      if (path == "Level") return level;
      engine::Transform* t = level->GetTransform().Find(path.substr(6));
      return t ? &t->GetSceneObject() : nullptr;
    }
    if (engine::Transform* t = runtime_->Main().GetTransform().Find(path)) return &t->GetSceneObject();
    return runtime_->Scene().Find(path);
  }

  bool Resolve(const PointerTarget& target, glm::vec2& window, std::string& failure) const {
    if (target.kind == PointerTarget::Kind::Screen) {
      window = Window(target.screen);
      return true;
    }
    engine::Camera* camera = engine::Camera::Main(runtime_->Scene());
    if (!camera) {
      failure = "no main camera to aim with";
      return false;
    }
    glm::vec3 world = target.world;
    if (target.kind == PointerTarget::Kind::Object) {
      engine::SceneObject* object = FindObject(target.object);
      if (!object) {
        failure = "no object \"" + target.object + "\"";
        return false;
      }
      world = object->GetTransform().Position();
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0.0f) {
      failure = "the point is behind the camera";
      return false;
    }
    window = glm::vec2(screen);
    return true;
  }

  // --- steps ----------------------------------------------------------------

  int FramesFor(float seconds) const {
    return static_cast<int>(std::ceil(seconds / script_.frameTime - 1e-4));
  }

  bool Step(const ScriptStep& step, std::string& failure) {
    engine::Input& input = runtime_->Scene().GetInput();
    switch (step.kind) {
      case ScriptStep::Kind::Wait:
        for (int i = 0; i < FramesFor(step.seconds); ++i) Frame();
        return true;
      case ScriptStep::Kind::Frames:
        for (int i = 0; i < step.frames; ++i) Frame();
        return true;
      case ScriptStep::Kind::Tap:
      case ScriptStep::Kind::Press: {
        glm::vec2 at;
        if (!Resolve(step.target, at, failure)) return false;
        pointer_ = at;
        input.Press(at);
        Frame();
        if (step.kind == ScriptStep::Kind::Tap) {
          input.Release(at);
          Frame();
        }
        return true;
      }
      case ScriptStep::Kind::MoveTo: {
        glm::vec2 to;
        if (!Resolve(step.target, to, failure)) return false;
        const glm::vec2 from = pointer_;
        const int frames = std::max(1, FramesFor(step.seconds));
        for (int i = 1; i <= frames; ++i) {
          pointer_ = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
          input.Move(pointer_);
          Frame();
        }
        return true;
      }
      case ScriptStep::Kind::Release:
        input.Release(pointer_);
        Frame();
        return true;
      case ScriptStep::Kind::Click: {
        engine::SceneObject* object = FindObject(step.text);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button) {
          failure = "click: no button \"" + step.text + "\"";
          return false;
        }
        const auto rect = runtime_->Ui().ScreenRect(*object);
        if (!rect || !button->IsInteractable()) {
          failure = "click: \"" + step.text + "\" is not on screen or not interactable";
          return false;
        }
        pointer_ = glm::vec2((*rect).x + (*rect).z * 0.5f, (*rect).y + (*rect).w * 0.5f);
        input.Press(pointer_);
        Frame();
        input.Release(pointer_);
        Frame();
        return true;
      }
      case ScriptStep::Kind::WaitFor: {
        // Events count from the end of the previous waitFor of their kind, so
        // an outcome reached while still dragging is not missed.
        const int frames = std::max(1, FramesFor(step.seconds));
        for (int i = 0; i <= frames; ++i) {
          if (Met(step.text)) {
            Consume(step.text);
            return true;
          }
          if (i < frames) Frame();
        }
        failure = "waitFor " + step.text + ": not reached in " + json(step.seconds).dump() + " s";
        return false;
      }
      case ScriptStep::Kind::Dump: {
        engine::SceneObject* root = FindObject(step.text);
        if (!root) {
          failure = "dump: no object \"" + step.text + "\"";
          return false;
        }
        json objects = json::array();
        json joints = json::array();
        const std::string base = step.text;
        std::function<void(engine::SceneObject&, const std::string&)> walk = [&](engine::SceneObject& o,
                                                                                 const std::string& path) {
          const engine::Transform& t = o.GetTransform();
          objects.push_back({{"path", path}, {"position", Vec(t.Position())}, {"euler", Vec(t.EulerAngles())}});
          // How far each joint's two anchors have been pulled apart: a ragdoll
          // that holds together reads close to 0.
          for (engine::Joint* joint : o.GetComponents<engine::Joint>()) {
            const glm::vec3 own = t.TransformPoint(joint->Anchor());
            engine::RigidBody* other = joint->ConnectedBody();
            const glm::vec3 connected =
                other ? other->GetTransform().TransformPoint(joint->ConnectedAnchor()) : joint->ConnectedAnchor();
            joints.push_back({{"path", path}, {"type", std::string(joint->TypeName())}, {"gap", glm::distance(own, connected)}});
          }
          for (engine::Transform* child : t.Children()) {
            walk(child->GetSceneObject(), path + "/" + child->GetSceneObject().Name());
          }
        };
        walk(*root, base);
        Emit({{"kind", "dump"}, {"object", step.text}, {"objects", objects}, {"joints", joints}});
        return true;
      }
      case ScriptStep::Kind::Key: {
        static const std::pair<const char*, engine::Key> keys[] = {
            {"Escape", engine::Key::Escape}, {"Space", engine::Key::Space},
            {"Enter", engine::Key::Enter},   {"Back", engine::Key::Back}};
        for (const auto& [name, key] : keys) {
          if (step.text == name) input.PressKey(key);
        }
        Frame();
        return true;
      }
      case ScriptStep::Kind::Screenshot:
        return Screenshot(step.text, failure);
    }
    return true;
  }

  void Consume(const std::string& condition) {
    if (condition == "outcome" || condition == "completed" || condition == "failed") seenOutcomes_ = outcomes_;
    if (condition == "level") seenLevels_ = levels_;
    if (condition == "panel") seenPanels_ = panels_;
  }

  bool Met(const std::string& condition) const {
    if (condition == "outcome") return outcomes_ > seenOutcomes_;
    if (condition == "completed") return outcomes_ > seenOutcomes_ && lastOutcome_ == "completed";
    if (condition == "failed") return outcomes_ > seenOutcomes_ && lastOutcome_ == "failed";
    if (condition == "level") return levels_ > seenLevels_;
    if (condition == "panel") return panels_ > seenPanels_;
    GameManager* game = GameManager::instance;
    JointController* joints = game ? game->GetSceneObject().GetComponent<JointController>() : nullptr;
    if (condition == "ready") return joints && joints->ready;
    if (condition == "rest") return joints && !joints->GrabbedRigidbody();
    return false;
  }

  bool Screenshot(const std::string& path, std::string& failure) {
    if (!app_) {
      failure = "screenshot: needs --screenshot (a GL window); this run draws nothing";
      return false;
    }
    std::string why;
    if (!runtime_->Renderer().SaveScreenshot(path, why)) {
      failure = "screenshot: " + why;
      return false;
    }
    return true;
  }

  const Script& script_;
  const RunnerOptions& options_;
  TempDir temp_;
  std::ofstream trace_;
  std::unique_ptr<engine::SdlApp> app_;
  std::unique_ptr<GameRuntime> runtime_;
  int logSink_ = -1, analyticsSink_ = -1, advertSink_ = -1, hapticSink_ = -1, attributionSink_ = -1;
  glm::vec2 pointer_{540.0f, 960.0f};
  bool completedShown_ = false, failedShown_ = false, wasReady_ = false;
  engine::Ref<engine::SceneObject> lastLevel_;
  int outcomes_ = 0, levels_ = 0, panels_ = 0;
  int seenOutcomes_ = 0, seenLevels_ = 0, seenPanels_ = 0;
  std::string lastOutcome_;
};

}  // namespace

int HeadlessRunner::Run(const Script& script, const RunnerOptions& options, std::string& error) {
  Session session(script, options);
  return session.Go(error);
}

}  // namespace game
