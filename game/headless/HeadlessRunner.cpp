#include "game/headless/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Log.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/character/Emoji.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"
#include "game/headless/TraceRecorder.h"
#include "game/input/JointController.h"
#include "game/services/RemoteConfig.h"
#include "game/services/TQAdvertisementManager.h"

namespace game {
namespace {

using nlohmann::json;

// Screen targets in a script are given in this space, and Window scales them to the actual screen
// size.
constexpr glm::vec2 kReference{1080.0f, 1920.0f};

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

/// A fresh folder for one run's settings and analytics, removed with it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ragnap-run-XXXXXX").string();
    // mkdtemp fills in the X characters in place and creates the folder. When it fails path_ stays
    // empty, which Go turns into an error if it needs the folder.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // With an error_code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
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
    if (!trace_.Open(options_.tracePath, options_.captured, error)) return 1;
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
      // Script::Parse has checked them already; a failure here would be a
      // difference between the two reads, so it is reported, not ignored.
      std::string why;
      if (!AdvertFill::Parse(*script_.adverts, game.adverts, game.adverts, why)) {
        error = "script: adverts: " + why;
        return 1;
      }
    }
    if (options_.drawPixels) {
      engine::SdlAppOptions window;
      window.hidden = true;
      window.pauseWhenInactive = false;
      window.vsync = false;
      window.msaaSamples = options_.msaaSamples;
      if (options_.windowSize.x > 0 && options_.windowSize.y > 0) {
        window.width = options_.windowSize.x;
        window.height = options_.windowSize.y;
      }
      std::string why;
      app_ = engine::SdlApp::Open(window, why);
      if (!app_) {
        error = "screenshot: " + why;
        return 1;
      }
      auto backend = engine::GlesBackend::Create(options_.contentDir, why, options_.shadowMapSize);
      if (!backend) {
        error = "screenshot: " + why;
        return 1;
      }
      game.backend = std::move(backend);
    }

    trace_.ListenToLog();
    std::string why;
    runtime_ = GameRuntime::Create(std::move(game), why);
    if (!runtime_) {
      error = why;
      return 1;
    }
    if (app_ && options_.drawOnlyShots) runtime_->Renderer().SetDrawing(false);
    if (app_) {
      const glm::ivec2 size = app_->WindowSize();
      runtime_->Scene().GetInput().SetScreenSize(glm::vec2(size));
      runtime_->Renderer().SetFramebufferSize(app_->DrawableSize());
    }
    // A recorded session's pointer positions are in its window's pixels.
    if (script_.screen) runtime_->Scene().GetInput().SetScreenSize(*script_.screen);
    trace_.Attach(*runtime_);
    RemoteConfig::GetInstance().Merge(script_.remoteConfig, "script: remoteConfig");
    for (const auto& [key, value] : script_.settings) runtime_->Settings().SetInt(key, value);
    if (!script_.level.empty()) {
      const int index = LevelIndexOf(script_.level);
      if (index < 0) {
        error = "script: level: " + script_.level + " is not in the catalogue";
        trace_.Detach();
        runtime_.reset();
        return 1;
      }
      runtime_->Settings().SetInt("Level", index);
    }
    if ((!script_.settings.empty() || !script_.level.empty()) && !runtime_->Settings().Save()) engine::Log::Warning("script: settings not saved");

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
    if (code == 0 && script_.expectFinal) {
      const json replayed = TraceRecorder::FinalState(*runtime_);
      if (replayed != *script_.expectFinal) {
        error = "replay: the final state differs from the recording: " + replayed.dump() + " against " +
                script_.expectFinal->dump();
        code = 1;
      }
    }
    trace_.Final();
    trace_.Detach();
    runtime_.reset();
    // A run whose trace was lost proves nothing to whoever reads the trace.
    if (!trace_.WriteError().empty()) {
      error = code == 0 ? trace_.WriteError() : error + "; " + trace_.WriteError();
      code = 1;
    }
    return code;
  }

 private:
  // --- frames and what they show --------------------------------------------

  void Frame() { Frame(script_.frameTime); }
  void Frame(float seconds) {
    if (app_ && options_.drawOnlyShots) {
      const auto next = runtime_->Scene().GetTime().frameCount + 1;
      runtime_->Renderer().SetDrawing(drawNext_ || (options_.screenshotFrame > 0 && next == options_.screenshotFrame));
    }
    runtime_->Frame(seconds);
    if (app_) app_->Present();
    trace_.Observe();
    const auto frame = runtime_->Scene().GetTime().frameCount;
    if (!options_.screenshotPath.empty() && options_.screenshotFrame == frame) {
      std::string failure;
      if (!Screenshot(options_.screenshotPath, failure)) trace_.Emit({{"kind", "log"}, {"level", "error"}, {"text", failure}});
    }
  }

  // --- pointer --------------------------------------------------------------

  glm::vec2 Window(glm::vec2 reference) const {
    // The axes scale separately: on a 540 by 1920 screen the reference point (540, 960) becomes
    // (270, 960).
    return reference * (runtime_->Scene().GetInput().ScreenSize() / kReference);
  }

  engine::SceneObject* FindObject(const std::string& path) const {
    // "Level/..." names the level being played, whatever its template's name.
    if (path == "Level" || path.starts_with("Level/")) {
      engine::SceneObject* level = GameManager::instance ? GameManager::instance->CurrentScenePrefab() : nullptr;
      // A level path gives null when no level is loaded, rather than falling through to the wider
      // searches below.
      if (!level) return nullptr;
      if (path == "Level") return level;
      // Dropping six characters removes "Level/", so "Level/Bed/Lamp" is looked up as "Bed/Lamp"
      // under the level's root.
      engine::Transform* t = level->GetTransform().Find(path.substr(6));
      return t ? &t->GetSceneObject() : nullptr;
    }
    // Paths are tried below the main object first, so a match there hides one elsewhere in the
    // scene.
    if (engine::Transform* t = runtime_->Main().GetTransform().Find(path)) return &t->GetSceneObject();
    return runtime_->Scene().Find(path);
  }

  /// How far the object's own collider reaches from its origin at least
  /// (0 without one): the smallest half extent, radius or half thickness.
  static float NearestFace(const engine::SceneObject& object) {
    const engine::Collider* collider = object.GetComponent<engine::Collider>();
    if (!collider || collider->IsTrigger()) return 0.0f;
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
      const glm::vec3 half = box->Size() * 0.5f;
      // Half the shortest side: a box of size (0.4, 0.2, 1.0) gives 0.1.
      return std::min({half.x, half.y, half.z});
    }
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) return sphere->Radius();
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) return capsule->Radius();
    // Other collider shapes count as having no reach, so Resolve aims at the object's origin.
    return 0.0f;
  }

  [[nodiscard]] bool Resolve(const PointerTarget& target, glm::vec2& window, std::string& failure) const {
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
      // Aim at the face of its collider that looks at the camera: seen at a
      // slant, the ray through a body's centre can graze a body in front.
      const float inset = 0.8f * NearestFace(*object);
      const glm::vec3 toCamera = camera->GetTransform().Position() - world;
      if (inset > 0.0f && glm::length(toCamera) > inset) world += glm::normalize(toCamera) * inset;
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
    // Parsing keeps steps within kMaxFrames; the clamp keeps a script built
    // in code from wrapping the count too.
    const double frames = std::ceil(seconds / script_.frameTime - 1e-4);
    // The count is rounded up, less a small allowance so that float error just above a whole
    // number adds no frame. At 0.02 s a frame, 0.5 s takes 25 frames and 0.51 s takes 26.
    return static_cast<int>(std::clamp(frames, 0.0, static_cast<double>(Script::kMaxFrames)));
  }

  /// The first level index that plays `path` under the order the game will
  /// use (the remote order when it parses, else the default one).
  int LevelIndexOf(const std::string& path) const {
    GameManager* manager = GameManager::instance;
    // Go treats a negative index as a level it cannot find, and a missing manager or game data
    // ends the same way.
    if (!manager || !manager->gameData) return -1;
    std::vector<int> order;
    const std::string remote = RemoteConfig::GetInstance().Get("level_index_value", manager->defaultLevelIndexList);
    if (!GameManager::InitLevelList(remote, order)) {
      // Cleared so that entries left by the failed parse cannot mix with the default order.
      order.clear();
      GameManager::InitLevelList(manager->defaultLevelIndexList, order);
    }
    return GameManager::FirstIndexOf(*manager->gameData, order, path);
  }

  [[nodiscard]] bool Step(const ScriptStep& step, std::string& failure) {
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
          json entry = {{"path", path}, {"position", Vec(t.Position())}, {"euler", Vec(t.EulerAngles())},
                        {"active", o.ActiveInHierarchy()}};
          if (const auto* group = o.GetComponent<engine::FadeGroup>()) entry["alpha"] = group->Alpha();
          objects.push_back(std::move(entry));
          // How far each joint's two anchors have been pulled apart: a ragdoll
          // that holds together reads close to 0.
          for (engine::Joint* joint : o.GetComponents<engine::Joint>()) {
            const glm::vec3 own = t.TransformPoint(joint->Anchor());
            engine::RigidBody* other = joint->ConnectedBody();
            const glm::vec3 connected =
                other ? other->GetTransform().TransformPoint(joint->ConnectedAnchor()) : joint->ConnectedAnchor();
            json line = {{"path", path}, {"type", std::string(joint->TypeName())}, {"gap", glm::distance(own, connected)}};
            if (other) line["connected"] = other->GetSceneObject().Name();
            joints.push_back(std::move(line));
          }
          for (engine::Transform* child : t.Children()) {
            walk(child->GetSceneObject(), path + "/" + child->GetSceneObject().Name());
          }
        };
        walk(*root, base);
        trace_.Emit({{"kind", "dump"}, {"object", step.text}, {"objects", objects}, {"joints", joints}});
        return true;
      }
      case ScriptStep::Kind::Look: {
        // The colour every mesh of a subtree is drawn with: what is worn.
        engine::SceneObject* root = FindObject(step.text);
        if (!root) {
          failure = "look: no object \"" + step.text + "\"";
          return false;
        }
        json renderers = json::array();
        std::function<void(engine::SceneObject&, const std::string&)> walk = [&](engine::SceneObject& o,
                                                                                 const std::string& path) {
          if (const auto* renderer = o.GetComponent<engine::MeshRenderer>()) {
            const glm::vec4& c = renderer->color;
            renderers.push_back(json{{"path", path}, {"color", json::array({c[0], c[1], c[2], c[3]})}});
          }
          for (engine::Transform* child : o.GetTransform().Children()) {
            walk(child->GetSceneObject(), path + "/" + child->GetSceneObject().Name());
          }
        };
        walk(*root, step.text);
        trace_.Emit({{"kind", "look"}, {"object", step.text}, {"renderers", renderers}});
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
      case ScriptStep::Kind::Frame:
        // A recorded frame: the calls that fed the input, then its own frame time.
        if (step.screen) input.SetScreenSize(*step.screen);
        for (const engine::InputEvent& e : step.input) {
          switch (e.type) {
            case engine::InputEvent::Type::Press: input.Press(e.position); break;
            case engine::InputEvent::Type::Move: input.Move(e.position); break;
            case engine::InputEvent::Type::Release: input.Release(e.position); break;
            case engine::InputEvent::Type::Key: input.PressKey(e.key); break;
          }
          pointer_ = e.position;
        }
        Frame(step.seconds);
        return true;
      case ScriptStep::Kind::Expect:
        return Expect(step.expect, failure);
    }
    return true;
  }

  [[nodiscard]] bool Expect(const json& e, std::string& failure) const {
    if (e.contains("holding")) {
      GameManager* game = GameManager::instance;
      JointController* joints = game ? game->GetSceneObject().GetComponent<JointController>() : nullptr;
      const bool holding = joints && joints->DragSpring() && joints->DragSpring()->ConnectedBody();
      if (holding != e["holding"].get<bool>()) {
        failure = std::string("expect: the finger ") + (holding ? "holds a body" : "holds nothing");
        return false;
      }
    }
    if (e.contains("sounds") || e.contains("soundCount")) {
      const std::vector<std::string>& heard = trace_.Sounds();
      auto list = [&heard] {
        std::string all;
        for (const std::string& name : heard) all += (all.empty() ? "" : ", ") + name;
        return "[" + all + "]";
      };
      if (e.contains("soundCount") && heard.size() != e["soundCount"].get<size_t>()) {
        failure = "expect: " + std::to_string(heard.size()) + " sounds heard: " + list();
        return false;
      }
      if (e.contains("sounds")) {
        // In order, with any others between.
        size_t at = 0;
        for (const json& want : e["sounds"]) {
          while (at < heard.size() && heard[at] != want.get<std::string>()) ++at;
          if (at == heard.size()) {
            failure = "expect: no sound \"" + want.get<std::string>() + "\" in order among " + list();
            return false;
          }
          ++at;
        }
      }
    }
    if (!e.contains("object")) return true;
    const std::string path = e["object"].get<std::string>();
    engine::SceneObject* object = FindObject(path);
    if (!object) {
      failure = "expect: no object \"" + path + "\"";
      return false;
    }
    if (e.contains("active") && object->ActiveInHierarchy() != e["active"].get<bool>()) {
      failure = "expect: \"" + path + "\" is " + (object->ActiveInHierarchy() ? "active" : "inactive");
      return false;
    }
    if (e.contains("alpha")) {
      auto* group = object->GetComponent<engine::FadeGroup>();
      if (!group) {
        failure = "expect: \"" + path + "\" has no fade group";
        return false;
      }
      if (std::abs(group->Alpha() - e["alpha"].get<float>()) > 0.01f) {
        failure = "expect: \"" + path + "\" alpha is " + json(group->Alpha()).dump();
        return false;
      }
    }
    if (e.contains("text")) {
      auto* label = object->GetComponent<engine::TextLabel>();
      if (!label || label->Text() != e["text"].get<std::string>()) {
        failure = "expect: \"" + path + "\" " + (label ? "reads \"" + label->Text() + "\"" : "has no text label");
        return false;
      }
    }
    if (e.contains("face")) {
      // The bubble as the player sees it: shown, icon on, the named sprite.
      auto* emoji = object->GetComponent<Emoji>();
      if (!emoji || !emoji->EmojiIcon()) {
        failure = "expect: \"" + path + "\" has no bubble with an icon";
        return false;
      }
      const std::string want = e["face"].get<std::string>();
      const std::string face = emoji->ShowsSleep() ? "sleep" : "sad";
      const bool shown = emoji->EmojiIcon()->ActiveInHierarchy() && emoji->canvasGroup &&
                         emoji->canvasGroup->Alpha() > 0.99f;
      if (face != want || !shown) {
        failure = "expect: \"" + path + "\" bubble shows the " + face + " face" + (shown ? "" : ", hidden");
        return false;
      }
    }
    const float y = object->GetTransform().Position().y;
    if ((e.contains("below") && y > e["below"].get<float>()) || (e.contains("above") && y < e["above"].get<float>())) {
      failure = "expect: \"" + path + "\" is at height " + json(y).dump();
      return false;
    }
    return true;
  }

  // Stores the trace's current count, so that the next waitFor of this kind needs a newer event.
  // The three outcome conditions share one count: after "completed" is met, "outcome" waits for
  // another result. "ready" and "rest" read the present state and have nothing to store.
  void Consume(const std::string& condition) {
    if (condition == "outcome" || condition == "completed" || condition == "failed") seenOutcomes_ = trace_.Outcomes();
    if (condition == "level") seenLevels_ = trace_.Levels();
    if (condition == "panel") seenPanels_ = trace_.Panels();
  }

  bool Met(const std::string& condition) const {
    const bool outcome = trace_.Outcomes() > seenOutcomes_;
    if (condition == "outcome") return outcome;
    if (condition == "completed") return outcome && trace_.LastOutcome() == "completed";
    if (condition == "failed") return outcome && trace_.LastOutcome() == "failed";
    if (condition == "level") return trace_.Levels() > seenLevels_;
    if (condition == "panel") return trace_.Panels() > seenPanels_;
    if (condition == "noAdvert") return !TQAdvertisementManager::Instance().IsShowing();
    GameManager* game = GameManager::instance;
    JointController* joints = game ? game->GetSceneObject().GetComponent<JointController>() : nullptr;
    if (condition == "ready") return joints && joints->ready;
    if (condition == "rest") return joints && !joints->GrabbedRigidbody();
    return false;
  }

  [[nodiscard]] bool Screenshot(const std::string& path, std::string& failure) {
    if (!app_) {
      failure = "screenshot: needs --screenshot (a GL window); this run draws nothing";
      return false;
    }
    if (options_.drawOnlyShots) {
      drawNext_ = true;
      Frame();
      drawNext_ = false;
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
  TraceRecorder trace_;
  std::unique_ptr<engine::SdlApp> app_;
  std::unique_ptr<GameRuntime> runtime_;
  glm::vec2 pointer_{540.0f, 960.0f};
  int seenOutcomes_ = 0, seenLevels_ = 0, seenPanels_ = 0;
  bool drawNext_ = false;
};

}  // namespace

// The session lives for this call alone, so its runtime, window and temporary folder are released
// before the caller gets the result.
int HeadlessRunner::Run(const Script& script, const RunnerOptions& options, std::string& error) {
  Session session(script, options);
  return session.Go(error);
}

}  // namespace game
