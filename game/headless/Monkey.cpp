#include "game/headless/Monkey.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"
#include "game/headless/TraceRecorder.h"
#include "game/input/JointController.h"

namespace game {
namespace {

// The second number in statm is the resident page count, taken here at 4 KB a page: 25000 pages
// give 100000. Returns 0 when the file cannot be opened.
long RssKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A bone resting on the floor has its centre above it; one this far under has
// gone through, unless something fixed still holds it up from below (the
// lowered lifeboat, a sea bed).
constexpr float kFloor = -0.1f;
constexpr float kFarAway = 100.0f;
constexpr float kMaxJointGap = 0.05f;
// While the finger pulls a body (the drag spring reaches 100-160 N when it
// holds a pinned sleeper's arm toward a far corner of the room), the joint
// solver gives a few centimetres, and takes them back once let go: that is
// compliance, not a tear. A tear opens further, or stays open.
constexpr float kMaxJointGapUnderPull = 0.1f;
// How long the looser gap limit outlasts a pull, in frames: half a second at the default frame
// time.
constexpr int kJointSettleFrames = 30;
// Caps only the texts kept; the break counters go on past it.
constexpr size_t kKeptBreaks = 20;

class Player {
 public:
  Player(const Monkey::Options& options, Monkey::Report& report)
      : options_(options), report_(report), random_(options.seed) {}

  [[nodiscard]] bool Go(std::string& error) {
    report_.rssStartKb = RssKb();
    long allocationFrames = 0;
    double allocationSum = 0.0;
    int nextLevel = 0;
    while (report_.frames < options_.frames) {
      if (!Boot(nextLevel++, error)) return false;
      for (int f = 0; f < options_.framesPerSession && report_.frames < options_.frames; ++f) {
        const long before = options_.allocations ? options_.allocations() : 0;
        Act();
        runtime_->Frame(options_.frameTime);
        trace_->Observe();
        ++report_.frames;
        if (options_.allocations) {
          const long made = options_.allocations() - before;
          report_.maxAllocations = std::max(report_.maxAllocations, made);
          allocationSum += static_cast<double>(made);
          ++allocationFrames;
          if (made > options_.maxAllocationsPerFrame)
            Break("allocations", std::to_string(made) + " heap allocations in one frame");
        }
        Check();
        if (runtime_->Scene().GetTime().quitRequested) break;
      }
      Shutdown();
    }
    report_.meanAllocations = allocationFrames ? allocationSum / static_cast<double>(allocationFrames) : 0.0;
    report_.rssEndKb = RssKb();
    return true;
  }

 private:
  [[nodiscard]] bool Boot(int session, std::string& error) {
    GameOptions game;
    game.contentDir = options_.contentDir;
    game.dataDir = options_.dataDir;
    game.adverts.autoClose = true;
    runtime_ = GameRuntime::Create(std::move(game), error);
    if (!runtime_) return false;
    ++report_.sessions;
    trace_ = std::make_unique<TraceRecorder>();
    // No file, no captured list: the trace only feeds the invariants.
    if (!trace_->Open({}, nullptr, error)) return false;
    trace_->Attach(*runtime_);
    // Each session starts on the next level of the catalogue (the runner's
    // way: the stored index, read at the first frame); the stored coins and
    // haptics choice carry over, as for a player coming back.
    const int count = LevelCount();
    if (count > 0) {
      const int stored = std::max(0, runtime_->Settings().GetInt("Level"));
      const int level = session % count;
      const int index = stored - stored % count + level;
      runtime_->Settings().SetInt("Level", index < GameManager::kMaxLevelIndex ? index : level);
    }
    runtime_->Frame(options_.frameTime);
    trace_->Observe();
    ++report_.frames;
    lastOutcomes_ = 0;
    settleFrames_ = 2;
    pullFrames_ = 0;
    outcomesAtLevel_ = trace_->Outcomes();
    levelsSeen_ = trace_->Levels();
    playing_ = LevelTemplate();
    if (GameManager::instance && GameManager::instance->CurrentScenePrefab()) ++report_.levelsPlayed[playing_];
    pressed_ = false;
    return true;
  }

  // Sums the levels of all sets. With no manager or no game data it is 0, and Boot then leaves the
  // stored level alone.
  int LevelCount() {
    GameManager* manager = runtime_->Scene().FindObjectOfType<GameManager>();
    int count = 0;
    if (manager && manager->gameData) {
      for (const auto& set : manager->gameData->sets) count += static_cast<int>(set.Levels.size());
    }
    return count;
  }

  // The recorder lets go while the runtime still exists. Resetting the runtime here also means the
  // old game is gone before Boot creates the next; assigning over it would have both alive for a
  // while.
  void Shutdown() {
    trace_->Detach();
    trace_.reset();
    runtime_.reset();
  }

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  // Gives 0 to n - 1, both included; n must be at least 1, so callers rule out empty lists first.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  glm::vec2 ScreenSize() { return runtime_->Scene().GetInput().ScreenSize(); }
  // Braces fix the order of the two draws, x before y, so a seed gives the same points with any
  // compiler.
  glm::vec2 RandomPoint() { return {Uniform(0, ScreenSize().x), Uniform(0, ScreenSize().y)}; }

  /// Chooses this frame's input: carry on a drag, or start something new now and then.
  void Act() {
    engine::Input& input = runtime_->Scene().GetInput();
    if (pressed_) {
      // The last count releases without moving, so a drag of n frames makes n - 1 moves and lets
      // go one step short of its target. A count of 1 releases on the very next frame, which makes
      // a tap.
      if (--dragFrames_ <= 0) {
        input.Release(pointer_);
        pressed_ = false;
      } else {
        pointer_ += step_;
        input.Move(pointer_);
      }
      return;
    }
    // One draw decides: 3% tap, 3% drag, 1% click, and otherwise the frame passes without input.
    const float roll = Uniform(0, 1);
    if (roll < 0.03f) {
      Tap();
    } else if (roll < 0.06f) {
      Drag();
    } else if (roll < 0.07f) {
      Click();
    }
  }

  void Tap() {
    pointer_ = RandomPoint();
    runtime_->Scene().GetInput().Press(pointer_);
    pressed_ = true;
    dragFrames_ = 1;
    step_ = {0, 0};
    ++report_.taps;
  }

  void Drag() {
    // Mostly from a body, so the drag grabs something; sometimes from anywhere.
    glm::vec2 from = RandomPoint();
    auto bodies = LevelBodies();
    engine::Camera* camera = engine::Camera::Main(runtime_->Scene());
    if (!bodies.empty() && camera && Uniform(0, 1) < 0.8f) {
      const glm::vec3 screen = camera->WorldToScreenPoint(bodies[size_t(Below(int(bodies.size())))]->GetTransform().Position());
      // Only a body in front of the camera has a usable screen point; otherwise the random start
      // stays.
      if (screen.z > 0) from = glm::vec2(screen);
    }
    pointer_ = from;
    dragFrames_ = 2 + Below(120);
    // A finger cannot leave a phone's screen; a desktop mouse held down can.
    const bool offScreen = options_.offScreenDrags && Uniform(0, 1) < 0.2f;
    // Tripling the point and taking off one screen spreads targets over three screens each way: on
    // a width of 1000, x runs from -1000 to 2000.
    const glm::vec2 to = offScreen ? RandomPoint() * 3.0f - ScreenSize() : RandomPoint();
    step_ = (to - from) / static_cast<float>(dragFrames_);
    runtime_->Scene().GetInput().Press(pointer_);
    pressed_ = true;
    ++report_.drags;
  }

  // Presses the centre of a random button that has a screen rectangle and is interactable; the
  // rectangle holds x, y, width, height. With none on screen nothing is pressed or counted.
  void Click() {
    std::vector<std::pair<engine::Button*, glm::vec4>> onScreen;
    for (engine::Button* button : runtime_->Scene().FindObjectsOfType<engine::Button>()) {
      const auto rect = runtime_->Ui().ScreenRect(button->GetSceneObject());
      if (rect && button->IsInteractable()) onScreen.emplace_back(button, *rect);
    }
    if (onScreen.empty()) return;
    const glm::vec4 rect = onScreen[size_t(Below(int(onScreen.size())))].second;
    pointer_ = {rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
    runtime_->Scene().GetInput().Press(pointer_);
    pressed_ = true;
    dragFrames_ = 1;
    step_ = {0, 0};
    ++report_.clicks;
  }

  // Kinematic bodies are left out, both as drag targets and for the floor and distance checks.
  // Empty while no level is loaded.
  std::vector<engine::RigidBody*> LevelBodies() {
    std::vector<engine::RigidBody*> out;
    GameManager* manager = GameManager::instance;
    engine::SceneObject* level = manager ? manager->CurrentScenePrefab() : nullptr;
    if (!level) return out;
    for (engine::RigidBody* body : level->GetComponentsInChildren<engine::RigidBody>()) {
      if (!body->IsKinematic()) out.push_back(body);
    }
    return out;
  }

  void Break(const std::string& kind, const std::string& what) {
    ++report_.breaks[kind];
    ++report_.breaksByLevel[kind + " in " + playing_];
    if (report_.firstBreaks.size() < kKeptBreaks)
      report_.firstBreaks.push_back("frame " + std::to_string(report_.frames) + ": " + kind + ": " + what);
  }

  static std::string PathOf(const engine::SceneObject& o) {
    std::string path = o.Name();
    for (const engine::Transform* t = o.GetTransform().Parent(); t; t = t->Parent())
      path = t->GetSceneObject().Name() + "/" + path;
    return path;
  }

  void Check() {
    GameManager* manager = GameManager::instance;
    engine::SceneObject* level = manager ? manager->CurrentScenePrefab() : nullptr;
    // Noted before anything is checked, so that a break in a level made this
    // frame is counted against it.
    if (trace_->Levels() != levelsSeen_) {
      levelsSeen_ = trace_->Levels();
      outcomesAtLevel_ = trace_->Outcomes();
      // A level made this frame connects its joints as it starts, in the next frame.
      settleFrames_ = 2;
      playing_ = LevelTemplate();
      if (level) ++report_.levelsPlayed[playing_];
    }
    for (engine::Transform* root : runtime_->Scene().Roots()) CheckTree(*root);
    for (engine::RigidBody* body : LevelBodies()) {
      const glm::vec3 p = body->GetTransform().Position();
      if (!Finite(p)) continue;  // counted as nan
      if (p.y < kFloor && !Supported(p)) Break("below floor", PathOf(body->GetSceneObject()) + " at y " + std::to_string(p.y));
      if (glm::length(p) > kFarAway) Break("far away", PathOf(body->GetSceneObject()) + " at " + std::to_string(glm::length(p)));
    }
    if (level && settleFrames_ > 0) --settleFrames_;
    else if (level) {
      if (Holding()) pullFrames_ = kJointSettleFrames;
      else if (pullFrames_ > 0) --pullFrames_;
      const float maxGap = pullFrames_ > 0 ? kMaxJointGapUnderPull : kMaxJointGap;
      for (engine::Joint* joint : level->GetComponentsInChildren<engine::Joint>()) {
        // The drag's spring stretches by design; a joint that may break is allowed to pull apart first.
        if (dynamic_cast<engine::SpringJoint*>(joint) || std::isfinite(joint->BreakForce())) continue;
        const engine::Transform& t = joint->GetTransform();
        engine::RigidBody* other = joint->ConnectedBody();
        const glm::vec3 own = t.TransformPoint(joint->Anchor());
        const glm::vec3 connected =
            other ? other->GetTransform().TransformPoint(joint->ConnectedAnchor()) : joint->ConnectedAnchor();
        const float gap = glm::distance(own, connected);
        if (gap > maxGap) Break("joint gap", PathOf(joint->GetSceneObject()) + " " + std::to_string(gap) + DragState());
      }
    }
    // One outcome per stage: between two level preparations at most one is accepted.
    if (trace_->Outcomes() > outcomesAtLevel_ + 1) {
      Break("outcomes", std::to_string(trace_->Outcomes() - outcomesAtLevel_) + " outcomes in one stage");
      outcomesAtLevel_ = trace_->Outcomes() - 1;
    }
    if (trace_->Outcomes() != lastOutcomes_) {
      report_.outcomes += trace_->Outcomes() - lastOutcomes_;
      lastOutcomes_ = trace_->Outcomes();
    }
    // The store on disk reads back cleanly at all times.
    if (report_.frames % 60 == 0) {
      engine::LogCapture log;
      engine::SettingsStore disk(runtime_->Settings().Path());
      disk.SetKnownKeys(GameRuntime::SettingsKeys());
      disk.Inspect();
      if (!log.Lines().empty()) Break("settings", log.Lines().front());
    }
  }

  /// Whether a static or kinematic collider lies straight under `p`, allowing
  /// a bone's centre the same depth under its surface as under the floor's.
  /// The ray passes on through moving bodies (another bone, a prop on top of
  /// him); one starting inside a collider does not see it, so a bone sunk
  /// deeper into a slab is not held up by it.
  bool Supported(glm::vec3 p) const {
    const engine::PhysicsWorld* physics = runtime_->Scene().Physics();
    if (!physics) return false;
    p.y -= kFloor;
    for (int passes = 0; passes < 16; ++passes) {
      engine::RaycastHit hit;
      if (!physics->Raycast(engine::Ray{p, {0.0f, -1.0f, 0.0f}}, kFarAway, engine::kAllLayers, hit,
                            engine::QueryTriggers::Ignore))
        return false;
      if (!hit.rigidBody || hit.rigidBody->IsKinematic()) return true;
      p = hit.point + glm::vec3(0.0f, -1e-3f, 0.0f);
      // A moving body pressed a hair into a fixed one (a foot on the sea bed)
      // puts the next start inside it, where the ray would not see it.
      for (const engine::Collider* inside : physics->OverlapSphere(p, 0.0f, engine::kAllLayers, engine::QueryTriggers::Ignore)) {
        const engine::RigidBody* body = inside->AttachedRigidBody();
        if (!body || body->IsKinematic()) return true;
      }
    }
    return false;
  }

  // True only while the drag spring exists and has a body attached; a finger pressed on empty
  // space is not a pull.
  bool Holding() const {
    const GameManager* manager = GameManager::instance;
    const JointController* hand = manager ? manager->GetSceneObject().GetComponent<JointController>() : nullptr;
    return hand && hand->DragSpring() && hand->DragSpring()->ConnectedBody();
  }

  /// What the finger holds, for a break's line: a pull that tore a joint shows where it pulled to.
  std::string DragState() {
    const GameManager* manager = GameManager::instance;
    const JointController* hand = manager ? manager->GetSceneObject().GetComponent<JointController>() : nullptr;
    const engine::SpringJoint* spring = hand ? hand->DragSpring() : nullptr;
    if (!spring || !spring->ConnectedBody()) return " (nothing held)";
    const glm::vec3 anchor = spring->GetTransform().Position();
    const glm::vec3 body = spring->ConnectedBody()->Position();
    return " (holding " + spring->ConnectedBody()->GetSceneObject().Name() + " at " + Format(body) + " toward " +
           Format(anchor) + ", pull " + std::to_string(int(glm::length(spring->CurrentForce()))) + " N, pointer " +
           std::to_string(int(pointer_.x)) + "," + std::to_string(int(pointer_.y)) + ")";
  }

  static std::string Format(const glm::vec3& v) {
    char text[64];
    // Very large coordinates are cut off at the buffer's end rather than overrunning it.
    std::snprintf(text, sizeof text, "%.2f,%.2f,%.2f", v.x, v.y, v.z);
    return text;
  }

  /// The template of the level the game is about to play. Right only as the
  /// level is made: a win moves the index on to the next level while the won
  /// one stays on screen under its panel.
  std::string LevelTemplate() {
    GameManager* manager = GameManager::instance;
    if (!manager || !manager->gameData) return "?";
    const int set = manager->CalculatedSetIndex();
    const int position = manager->CalculatedLevelNewIndex();
    const auto& order = manager->LevelList();
    if (set < 0 || set >= int(manager->gameData->sets.size()) || position < 0 || position >= int(order.size())) return "?";
    const auto& levels = manager->gameData->sets[size_t(set)].Levels;
    const int entry = order[size_t(position)];
    if (entry < 0 || entry >= int(levels.size())) return "?";
    return levels[size_t(entry)].levelPrefab.Path();
  }

  // Infinite values count as "nan" too. Each object adds at most one break per frame, however many
  // of its components are bad.
  void CheckTree(engine::Transform& t) {
    const glm::quat r = t.Rotation();
    if (!Finite(t.Position()) || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z) || !std::isfinite(r.w))
      Break("nan", PathOf(t.GetSceneObject()));
    for (engine::Transform* child : t.Children()) CheckTree(*child);
  }

  const Monkey::Options& options_;
  Monkey::Report& report_;
  std::mt19937_64 random_;
  std::unique_ptr<GameRuntime> runtime_;
  std::unique_ptr<TraceRecorder> trace_;
  bool pressed_ = false;
  int dragFrames_ = 0;
  glm::vec2 pointer_{0.0f}, step_{0.0f};
  int outcomesAtLevel_ = 0, levelsSeen_ = 0, lastOutcomes_ = 0;
  int settleFrames_ = 2;
  /// The template of the level on screen, noted when it was made.
  std::string playing_ = "?";
  /// Frames left in which the joints may still be giving way to the drag's pull.
  int pullFrames_ = 0;
};

}  // namespace

// Can be larger than the number of texts in firstBreaks, which is capped.
long Monkey::Report::Breaks() const {
  long n = 0;
  for (const auto& [kind, count] : breaks) n += count;
  return n;
}

// True means the run was completed, even with breaks found; callers look at Breaks() for those.
// The report is added to, not cleared first.
bool Monkey::Run(const Options& options, Report& report, std::string& error) {
  Player player(options, report);
  return player.Go(error);
}

}  // namespace game
