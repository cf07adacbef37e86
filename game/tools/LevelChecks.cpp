#include "game/tools/LevelChecks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/GameRuntime.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"
#include "game/props/shared/GoalMetSign.h"
#include "game/props/shared/PickUpColumn.h"
#include "game/services/RemoteConfig.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The camera frames the play area up to this height above the floor (see
// content/STYLE.md): a goal zone is what lies of it in that band, where the
// sleeper lies and props stand; a zone built taller to catch a raised limb
// is not expected to show its top.
constexpr float kFramedHeight = 0.5f;

// Components whose trigger decides the level when the sleeper (or what he
// carries) is in it: the zones a player has to see to aim for.
constexpr std::array<std::string_view, 7> kGoalZones = {"TriggerDetector", "Rails",  "Pillow",       "ShadowHandler",
                                                         "House",           "Elevator", "TriggerButton"};
// Components a hand picks up (or, the plug and the phone, pulls out or
// answers) by touching their trigger.
constexpr std::array<std::string_view, 15> kHeldItems = {
    "Bucket", "Glass",    "Glasses",   "Key",    "Knife", "Pizza", "Tape",       "Collar",
    "Hammer", "MealBox", "Scissors", "Underwear", "Remote", "Plug", "MobilePhone"};

/// Props that count a bone's first touch on their solid collider (the clock and
/// the lamp silenced, the dog poked).
constexpr std::array<std::string_view, 3> kTouchedProps = {"Clock", "LightHandler", "AnimalBoneCollisionDetect"};

template <size_t N>
bool IsOneOf(std::string_view type, const std::array<std::string_view, N>& list) {
  return std::find(list.begin(), list.end(), type) != list.end();
}

std::string Fixed(float value) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(2);
  out << value;
  return out.str();
}

std::string ScreenName(glm::vec2 screen) {
  return std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
}

std::string PathOf(const engine::SceneObject& object, const engine::SceneObject& root) {
  std::string path = object.Name();
  for (const engine::Transform* t = object.GetTransform().Parent(); t && &t->GetSceneObject() != &root; t = t->Parent()) {
    path = t->GetSceneObject().Name() + "/" + path;
  }
  return path;
}

/// The world box of a box or sphere trigger: its eight corners.
std::optional<std::array<glm::vec3, 8>> Corners(const engine::Collider& collider) {
  glm::vec3 half;
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
    half = box->Size() * 0.5f;
  } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
    half = glm::vec3(sphere->Radius());
  } else {
    return std::nullopt;
  }
  std::array<glm::vec3, 8> out;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    out[static_cast<size_t>(i)] = collider.GetTransform().TransformPoint(collider.Center() + sign * half);
  }
  return out;
}

bool UnderBone(const engine::SceneObject& object) {
  for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (t->GetSceneObject().CompareTag("Bone")) return true;
  }
  return false;
}

bool Within(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
  for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (&t->GetSceneObject() == &ancestor) return true;
  }
  return false;
}

/// Where along the segment a..b (0..1) it first enters the renderer's mesh
/// box, if it does before reaching b.
std::optional<float> SegmentEntersMesh(const engine::MeshRenderer& mesh, glm::vec3 a, glm::vec3 b) {
  const glm::mat4& toLocal = mesh.GetTransform().WorldToLocal();
  const glm::vec3 la = glm::vec3(toLocal * glm::vec4(a, 1.0f));
  const glm::vec3 lb = glm::vec3(toLocal * glm::vec4(b, 1.0f));
  const glm::vec3 lo = mesh.Mesh().BoundsMin(), hi = mesh.Mesh().BoundsMax();
  const glm::vec3 d = lb - la;
  float enter = 0.0f, leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-9f) {
      if (la[axis] < lo[axis] || la[axis] > hi[axis]) return std::nullopt;
      continue;
    }
    float t0 = (lo[axis] - la[axis]) / d[axis], t1 = (hi[axis] - la[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  // A box the point itself lies in (or on) draws around it, not in front of it.
  if (enter >= 0.999f) return std::nullopt;
  return enter;
}

bool Opaque(const engine::MeshRenderer& mesh) {
  if (!mesh.IsActiveAndEnabled()) return false;
  const engine::Material& material = mesh.RenderMaterial();
  return !material.transparent && material.GetColor("_Color").w * mesh.color.w >= 1.0f;
}

/// A scratch data folder for one headless run, removed with it.
class ScratchData {
 public:
  ScratchData() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("ragnap-check-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~ScratchData() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct LevelRun {
  std::string path;  // the level's content path, for messages
};

/// The catalogue's levels, each once.
std::vector<LevelRun> LevelsToPlay(engine::Assets& assets) {
  std::vector<LevelRun> out;
  std::string error;
  auto catalogue = assets.Load<GameData>("catalogue.json", error);
  if (!catalogue) return out;
  std::set<std::string> seen;
  for (const SetData& set : catalogue->sets) {
    for (const LevelData& level : set.Levels) {
      if (level.levelPrefab && seen.insert(level.levelPrefab.Path()).second) out.push_back({level.levelPrefab.Path()});
    }
  }
  return out;
}

class LevelOnScreen {
 public:
  LevelOnScreen(const engine::Assets& assets, const LevelRun& level, glm::vec2 screen, std::vector<std::string>& errors)
      : level_(level), screen_(screen), errors_(errors) {
    GameOptions options;
    options.contentDir = assets.Root();
    options.dataDir = data_.Path();
    std::string error;
    runtime_ = GameRuntime::Create(std::move(options), error);
    if (!runtime_) {
      Fail("cannot start the game to look at it: " + error);
      return;
    }
    runtime_->Scene().GetInput().SetScreenSize(screen);
    GameManager* manager = GameManager::instance;
    if (!manager || !manager->gameData) {
      Fail("no game controller with a catalogue in the main scene");
      return;
    }
    std::vector<int> order;
    const std::string remote = RemoteConfig::GetInstance().Get("level_index_value", manager->defaultLevelIndexList);
    if (!GameManager::InitLevelList(remote, order)) {
      order.clear();
      GameManager::InitLevelList(manager->defaultLevelIndexList, order);
    }
    const int index = GameManager::FirstIndexOf(*manager->gameData, order, level.path);
    if (index < 0) return;  // listed, but not in the order played: nobody meets it
    runtime_->Settings().SetInt("Level", index);
    started_ = Start();
  }

  bool Started() const { return started_; }
  GameRuntime& Runtime() { return *runtime_; }
  engine::SceneObject* LevelRoot() const {
    for (engine::Transform* root : runtime_->Scene().Roots()) {
      if (&root->GetSceneObject() != &runtime_->Main() && root->GetSceneObject().ActiveInHierarchy())
        return &root->GetSceneObject();
    }
    return nullptr;
  }
  void Fail(const std::string& why) { errors_.push_back(level_.path + ": " + ScreenName(screen_) + ": " + why); }

 private:
  bool Start() {
    for (int i = 0; i < 30; ++i) runtime_->Frame(kFrame);
    engine::Input& input = runtime_->Scene().GetInput();
    // Tap the start card's bottom, where no HUD button sits.
    const glm::vec2 tap(screen_.x * 0.5f, screen_.y * 0.9f);
    input.Press(tap);
    runtime_->Frame(kFrame);
    input.Release(tap);
    runtime_->Frame(kFrame);
    auto* controller = runtime_->Main().GetComponentInChildren<JointController>();
    for (int i = 0; i < 240 && controller && !controller->ready; ++i) runtime_->Frame(kFrame);
    if (!controller || !controller->ready) {
      Fail("the stage does not start on a tap");
      return false;
    }
    // Let the bodies settle where the player first finds them.
    for (int i = 0; i < 60; ++i) runtime_->Frame(kFrame);
    return true;
  }

  const LevelRun& level_;
  glm::vec2 screen_;
  std::vector<std::string>& errors_;
  ScratchData data_;
  std::unique_ptr<GameRuntime> runtime_;
  bool started_ = false;
};

/// The HUD as drawn once the stage runs: each screen-space item's window
/// rectangle (min, max). Full-screen covers (none is up during play) are left out.
std::vector<glm::vec4> HudRects(GameRuntime& runtime, glm::vec2 screen) {
  engine::UiDrawList list;
  runtime.Ui().BuildDrawList(list);
  std::vector<glm::vec4> out;
  const glm::vec2 scale = screen / list.referenceSize;
  for (const engine::UiDrawItem& item : list.items) {
    if (item.worldSpace || item.color.w <= 0.0f) continue;
    const glm::vec2 lo = item.min * scale, hi = item.max * scale;
    if ((hi.x - lo.x) * (hi.y - lo.y) > 0.5f * screen.x * screen.y) continue;
    out.emplace_back(lo, hi);
  }
  return out;
}

void CheckGoalZones(LevelOnScreen& run, glm::vec2 screen) {
  GameRuntime& runtime = run.Runtime();
  engine::SceneObject* root = run.LevelRoot();
  engine::Camera* camera = engine::Camera::Main(runtime.Scene());
  if (!root || !camera) return;
  const std::vector<glm::vec4> hud = HudRects(runtime, screen);
  std::vector<const engine::MeshRenderer*> meshes;
  root->VisitSubtree(false, [&](const engine::SceneObject& o) {
    for (const engine::MeshRenderer* mesh : o.GetComponents<engine::MeshRenderer>()) {
      // The sleeper moves; what he covers at the start he uncovers when dragged.
      if (Opaque(*mesh) && !UnderBone(o)) meshes.push_back(mesh);
    }
    return true;
  });
  const glm::vec3 eye = camera->GetTransform().Position();
  root->VisitSubtree(false, [&](const engine::SceneObject& o) {
    bool goal = false;
    for (const engine::Component* c : o.GetComponents<engine::Component>()) goal = goal || IsOneOf(c->TypeName(), kGoalZones);
    if (!goal) return true;
    for (const engine::Collider* trigger : o.GetComponents<engine::Collider>()) {
      if (!trigger->IsTrigger() || !trigger->IsActiveAndEnabled()) continue;
      auto corners = Corners(*trigger);
      if (!corners) continue;
      const std::string name = PathOf(o, *root);
      float bottom = 1e9f;
      for (const glm::vec3& corner : *corners) bottom = std::min(bottom, corner.y);
      for (glm::vec3& corner : *corners) corner.y = std::max(bottom, std::min(corner.y, kFramedHeight));
      glm::vec2 lo(1e9f), hi(-1e9f);
      bool inView = true;
      for (const glm::vec3& corner : *corners) {
        const glm::vec3 p = camera->WorldToScreenPoint(corner);
        if (p.z <= camera->nearClip || p.x < 0.0f || p.y < 0.0f || p.x > screen.x || p.y > screen.y) inView = false;
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
      }
      if (!inView) {
        run.Fail(name + ": the goal zone reaches out of the camera's view (on screen it spans x " + Fixed(lo.x) + ".." +
                 Fixed(hi.x) + ", y " + Fixed(lo.y) + ".." + Fixed(hi.y) + ")");
      }
      for (const glm::vec4& panel : hud) {
        if (lo.x < panel.z && hi.x > panel.x && lo.y < panel.w && hi.y > panel.y) {
          run.Fail(name + ": the goal zone lies partly under a HUD panel (x " + Fixed(panel.x) + ".." + Fixed(panel.z) +
                   ", y " + Fixed(panel.y) + ".." + Fixed(panel.w) + ")");
          break;
        }
      }
      // The zone's top face, which the camera looks down on: its middle and
      // its corners drawn a little in, so a ray grazing a neighbour's edge is
      // not counted against it.
      float highest = bottom;
      for (const glm::vec3& corner : *corners) highest = std::max(highest, corner.y);
      glm::vec3 top[4];
      int n = 0;
      for (const glm::vec3& corner : *corners) {
        if (n < 4 && corner.y >= highest - 1e-4f) top[n++] = corner;
      }
      if (n < 4) continue;
      const glm::vec3 middle = 0.25f * (top[0] + top[1] + top[2] + top[3]);
      const std::array<glm::vec3, 5> points = {middle, glm::mix(middle, top[0], 0.8f), glm::mix(middle, top[1], 0.8f),
                                               glm::mix(middle, top[2], 0.8f), glm::mix(middle, top[3], 0.8f)};
      // A thin thing standing in front (a pole, a post, the goal's own
      // handle) hides one of these points at most; two or more hidden is
      // a zone the player cannot see.
      const engine::MeshRenderer* blocker = nullptr;
      glm::vec3 blocked{0.0f};
      int hidden = 0;
      for (const glm::vec3& point : points) {
        for (const engine::MeshRenderer* mesh : meshes) {
          if (Within(mesh->GetSceneObject(), o)) continue;  // the zone's own drawing
          if (SegmentEntersMesh(*mesh, eye, point)) {
            if (!blocker) blocker = mesh, blocked = point;
            ++hidden;
            break;
          }
        }
      }
      if (hidden >= 2) {
        run.Fail(name + ": the goal zone is hidden from the camera by " + PathOf(blocker->GetSceneObject(), *root) +
                 " (" + std::to_string(hidden) + " of 5 rays to its top meet a mesh first, as the one to " +
                 Fixed(blocked.x) + ", " + Fixed(blocked.y) + ", " + Fixed(blocked.z) + ")");
      }
    }
    return true;
  });
}

void CheckTriggersTheDragHits(LevelOnScreen& run) {
  GameRuntime& runtime = run.Runtime();
  engine::SceneObject* root = run.LevelRoot();
  auto* controller = runtime.Main().GetComponentInChildren<JointController>();
  if (!root || !controller) return;
  root->VisitSubtree(false, [&](const engine::SceneObject& o) {
    if ((controller->layerMask & (1 << o.Layer())) == 0) return true;
    for (const engine::Collider* collider : o.GetComponents<engine::Collider>()) {
      if (!collider->IsTrigger() || !collider->IsActiveAndEnabled()) continue;
      // A trigger on a movable body is that body's handle: a press on it grabs the body.
      const engine::RigidBody* body = collider->AttachedRigidBody();
      if (body && !body->IsKinematic()) continue;
      run.Fail(PathOf(o, *root) + ": a trigger on layer " + std::to_string(o.Layer()) +
               ", which the drag ray hits, with no movable body: a press on it grabs nothing, whatever lies inside "
               "(put it on layer 2)");
      break;
    }
    return true;
  });
}

void CheckHeldItemsReachTheLiftedHand(LevelOnScreen& run) {
  GameRuntime& runtime = run.Runtime();
  engine::SceneObject* root = run.LevelRoot();
  engine::Camera* camera = engine::Camera::Main(runtime.Scene());
  auto* controller = runtime.Main().GetComponentInChildren<JointController>();
  if (!root || !camera || !controller) return;
  root->VisitSubtree(false, [&](const engine::SceneObject& o) {
    if (UnderBone(o)) return true;  // already in a hand
    for (engine::Component* item : o.GetComponents<engine::Component>()) {
      if (!IsOneOf(item->TypeName(), kHeldItems)) continue;
      const std::vector<const engine::Transform*> hands = PickUpColumn::HandsOf(o);
      for (const engine::Collider* trigger : o.GetComponents<engine::Collider>()) {
        if (!trigger->IsTrigger() || !trigger->IsActiveAndEnabled()) continue;
        const glm::vec3 centre = o.GetTransform().Position();  // where the item is drawn
        for (const engine::Transform* hand : hands) {
          const glm::vec3 lifted = PickUpColumn::LiftedHandOver(*camera, centre, hand->Position().y, controller->height);
          // The hand hangs under the anchor, down to the spring's and the arm's sag.
          const glm::vec3 under(lifted.x, std::max(centre.y, lifted.y - PickUpColumn::kHang), lifted.z);
          if (GoalMetSign::Holds(*trigger, centre) && GoalMetSign::Holds(*trigger, lifted) && GoalMetSign::Holds(*trigger, under)) continue;
          run.Fail(PathOf(o, *root) + ": " + std::string(item->TypeName()) + ": a hand drawn over the item floats at " +
                   Fixed(lifted.x) + ", " + Fixed(lifted.y) + ", " + Fixed(lifted.z) +
                   ", outside its trigger: it would not pick it up (size the trigger with the held-item column)");
          break;
        }
        break;  // one pick-up volume per item
      }
    }
    return true;
  });
}

void CheckTouchedPropsReachTheLiftedHand(LevelOnScreen& run) {
  GameRuntime& runtime = run.Runtime();
  engine::SceneObject* root = run.LevelRoot();
  engine::Camera* camera = engine::Camera::Main(runtime.Scene());
  auto* controller = runtime.Main().GetComponentInChildren<JointController>();
  if (!root || !camera || !controller) return;
  root->VisitSubtree(false, [&](const engine::SceneObject& o) {
    for (engine::Component* prop : o.GetComponents<engine::Component>()) {
      if (!IsOneOf(prop->TypeName(), kTouchedProps)) continue;
      // What counts as its touch: the prop's own triggers and its touch columns.
      std::vector<const engine::Collider*> touches;
      auto collect = [&](const engine::SceneObject& holder) {
        for (const engine::Collider* c : holder.GetComponents<engine::Collider>()) {
          if (c->IsTrigger() && c->IsActiveAndEnabled()) touches.push_back(c);
        }
      };
      for (const engine::Transform* child : o.GetTransform().Children()) {
        for (const engine::Component* c : child->GetSceneObject().GetComponents<engine::Component>()) {
          if (c->TypeName() == "TouchColumn") collect(child->GetSceneObject());
        }
      }
      const glm::vec3 centre = o.GetTransform().Position();  // where the prop is drawn
      for (const engine::Transform* hand : PickUpColumn::HandsOf(o)) {
        const glm::vec3 lifted = PickUpColumn::LiftedHandOver(*camera, centre, hand->Position().y, controller->height);
        const bool reached = std::any_of(touches.begin(), touches.end(), [&](const engine::Collider* t) {
          return GoalMetSign::Holds(*t, lifted);
        });
        if (reached) continue;
        run.Fail(PathOf(o, *root) + ": " + std::string(prop->TypeName()) + ": a hand drawn over the prop floats at " +
                 Fixed(lifted.x) + ", " + Fixed(lifted.y) + ", " + Fixed(lifted.z) +
                 ", in front of it and outside anything it counts as a touch (give it a touch column)");
        break;
      }
    }
    return true;
  });
}

}  // namespace

void CheckLevelsAsPlayed(engine::Assets& assets, std::vector<std::string>& errors) {
  for (const LevelRun& level : LevelsToPlay(assets)) {
    bool first = true;
    for (const glm::vec2 screen : kCheckedScreens) {
      LevelOnScreen run(assets, level, screen, errors);
      if (!run.Started()) break;
      CheckGoalZones(run, screen);
      if (first) {
        // The same on every screen: said once.
        CheckTriggersTheDragHits(run);
        CheckHeldItemsReachTheLiftedHand(run);
        CheckTouchedPropsReachTheLiftedHand(run);
      }
      first = false;
    }
  }
}

}  // namespace game
