#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame/Scheduler.h"
#include "engine/frame/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Assets;
class PhysicsWorld;
class Renderer;
class SettingsStore;

/// The world: every scene object, the clock, the input and the systems.
/// Owns its objects; destruction is deferred to the end of the frame, and
/// until then a destroyed object is still found and still answers.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// A new active object, last child of `parent` (or last root). Under a
  /// parent destroyed this frame it is destroyed with it.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// The object and its whole subtree go at the end of this frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  /// Destroys the object once `seconds` of game time have passed (checked
  /// after Update, like a delayed call; the object then goes at the end of
  /// that frame). Self-removing effects (a bottle's pieces) use this.
  void Destroy(SceneObject& object, float seconds);
  /// Marks the objects whose delayed destruction is due; the frame loop calls this.
  void DestroyDue();
  /// Deletes what Destroy marked; the frame loop calls this last in a frame.
  void FlushDestroyed();
  /// Destroys every object now, and what their OnDestroy leaves at the root
  /// (used before the systems go away).
  void Clear();

  const std::vector<Transform*>& Roots() const { return roots_; }
  /// A root or deeper object by path of names ("Main/Canvas/Play").
  SceneObject* Find(std::string_view path) const;

  /// First component of type T, depth first over the roots in order, active
  /// objects only unless `includeInactive`.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Transform* root : roots_) {
      if (T* found = root->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Transform* root : roots_) {
      for (T* c : root->GetSceneObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    }
    return out;
  }

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Input& GetInput() { return input_; }
  Scheduler& GetScheduler() { return scheduler_; }

  /// Systems are owned elsewhere and outlive the scene's objects.
  void AddSystem(SceneSystem& system);
  void RemoveSystem(SceneSystem& system);
  const std::vector<SceneSystem*>& Systems() const { return systems_; }
  PhysicsWorld* Physics() const { return physics_; }
  void SetPhysics(PhysicsWorld* physics) { physics_ = physics; }
  Renderer* GetRenderer() const { return renderer_; }
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  SettingsStore* Settings() const { return settings_; }
  void SetSettings(SettingsStore* settings) { settings_ = settings; }
  /// The content the scene's templates come from (null in bare test scenes).
  Assets* GetAssets() const { return assets_; }
  void SetAssets(Assets* assets) { assets_ = assets; }

  /// While building (a template copy, a clone) new components are not awoken;
  /// EndBuild awakes the built subtree depth first, parents first.
  void BeginBuild() { ++building_; }
  void EndBuild(SceneObject& root);
  bool IsBuilding() const { return building_ > 0; }

  // Frame phases, called by FrameLoop in its order.
  void StartPending();
  void UpdateAll();
  void LateUpdateAll();
  void GuiAll();

  /// Every live component in creation order (for systems that scan).
  const std::vector<Component*>& AllComponents() const { return components_; }

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Component;
  void AddRoot(Transform* root) { roots_.push_back(root); }
  void RemoveRoot(Transform* root);
  void Register(Component& component);
  void Wake(SceneObject& object);
  void WakeSubtree(SceneObject& object);
  void NotifyEnable(Component& component);
  void NotifyDisable(Component& component);
  void ActivationChanged(SceneObject& object);
  void MarkDestroyed(SceneObject& object);
  /// Calls `hook` on each started, active and enabled component of `list`,
  /// then drops those whose hook turned out to be the do-nothing one.
  void RunHook(std::vector<Component*>& list, unsigned char flag, void (Component::*hook)());
  /// Merges `joining_` (in creation order) into the hook lists.
  void JoinHooks();

  Time time_;
  Input input_;
  Scheduler scheduler_{time_};
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> components_;
  // Those started whose Update, LateUpdate, OnGui may do something
  // (creation order). A component joins when it starts: the many that wait
  // on inactive objects (closed screens, parked prefabs) cost no frame.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> guiDrawers_;
  std::vector<Component*> pendingStart_;
  // Started in this StartPending, to join the hook lists (reused).
  std::vector<Component*> joining_;
  uint64_t nextSequence_ = 0;
  std::vector<SceneObject*> destroyedObjects_;
  std::vector<Component*> destroyedComponents_;
  std::vector<SceneSystem*> systems_;
  std::vector<Ref<SceneObject>> wakeStack_;  // see WakeSubtree
  struct TimedDestroy {
    Ref<SceneObject> object;
    double due;
    int64_t frame;
  };
  std::vector<TimedDestroy> timedDestroys_;
  PhysicsWorld* physics_ = nullptr;
  Renderer* renderer_ = nullptr;
  SettingsStore* settings_ = nullptr;
  Assets* assets_ = nullptr;
  int building_ = 0;
  bool flushing_ = false;
};

}  // namespace engine
