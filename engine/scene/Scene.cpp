#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Behaviour.h"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() { Clear(); }

void Scene::Clear() {
  // OnDestroy may leave new objects at the root (a burst effect): clear
  // those too, a few rounds at most, so a hook that always spawns cannot hang us.
  for (int round = 0; round < 8 && !roots_.empty(); ++round) {
    for (Transform* root : std::vector<Transform*>(roots_)) Destroy(root->GetSceneObject());
    FlushDestroyed();
  }
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *objects_.back();
  if (parent) {
    object.transform_.parent_ = parent;
    parent->children_.push_back(&object.transform_);
    object.activeInHierarchy_ = parent->object_->activeInHierarchy_;
  } else {
    roots_.push_back(&object.transform_);
  }
  // A child made under an object destroyed this frame goes with it.
  if (parent && parent->object_->destroyPending_) MarkDestroyed(object);
  return object;
}

SceneObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Transform* root : roots_) {
    if (root->GetSceneObject().Name() != first) continue;
    if (slash == std::string_view::npos) return &root->GetSceneObject();
    if (Transform* t = root->Find(path.substr(slash + 1))) return &t->GetSceneObject();
  }
  return nullptr;
}

void Scene::RemoveRoot(Transform* root) { std::erase(roots_, root); }

void Scene::Register(Component& component) {
  components_.push_back(&component);
  component.sequence_ = nextSequence_++;
  for (SceneSystem* system : systems_) system->OnComponentAdded(component);
  if (component.object_->destroyPending_) {
    // Added to an object already on its way out: it goes with the object.
    Destroy(component);
    return;
  }
  if (!IsBuilding() && component.object_->ActiveInHierarchy()) {
    component.awoken_ = true;
    component.Awake();
    if (component.enabled_ && !component.destroyPending_) NotifyEnable(component);
  }
}

void Scene::NotifyEnable(Component& component) {
  if (component.enableNotified_) return;
  component.enableNotified_ = true;
  if (!component.started_) pendingStart_.push_back(&component);
  component.OnEnable();
}

void Scene::NotifyDisable(Component& component) {
  if (!component.enableNotified_) return;
  component.enableNotified_ = false;
  component.OnDisable();
}

void Scene::Wake(SceneObject& object) {
  // Index loop: Awake may add components to its own object.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyPending_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    if (c.enabled_ && !c.destroyPending_ && object.ActiveInHierarchy()) NotifyEnable(c);
  }
}

void Scene::WakeSubtree(SceneObject& root) {
  // Snapshot first: Awake may create, move or destroy objects (and wake
  // others, which stacks their snapshot above ours). The stack keeps its
  // capacity, so toggling an object's activity allocates nothing.
  const size_t first = wakeStack_.size();
  root.VisitSubtree(false, [&](const SceneObject& o) {
    wakeStack_.emplace_back(const_cast<SceneObject*>(&o));
    return true;
  });
  const size_t last = wakeStack_.size();
  for (size_t i = first; i < last; ++i) {
    SceneObject* o = wakeStack_[i].Get();
    if (o && !o->destroyPending_ && o->ActiveInHierarchy()) Wake(*o);
  }
  wakeStack_.resize(first);
}

void Scene::EndBuild(SceneObject& root) {
  assert(building_ > 0);
  if (--building_ == 0) WakeSubtree(root);
}

void Scene::ActivationChanged(SceneObject& object) {
  if (object.ActiveInHierarchy()) {
    // A copy being built is woken whole by EndBuild, once its references exist.
    if (!IsBuilding()) WakeSubtree(object);
    return;
  }
  object.VisitSubtree(true, [&](const SceneObject& o) {
    for (const auto& c : o.components_) {
      NotifyDisable(*c);
      // Deactivation ends routines; they do not come back on re-activation.
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->StopAllRoutines();
    }
    return true;
  });
}

void Scene::Destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  MarkDestroyed(object);
}

void Scene::MarkDestroyed(SceneObject& object) {
  object.VisitSubtree(true, [&](const SceneObject& o) {
    auto& mutableObject = const_cast<SceneObject&>(o);
    if (!mutableObject.destroyPending_) {
      mutableObject.destroyPending_ = true;
      destroyedObjects_.push_back(&mutableObject);
      for (const auto& c : o.components_) Destroy(*c);
    }
    return true;
  });
}

void Scene::Destroy(SceneObject& object, float seconds) {
  timedDestroys_.push_back({Ref<SceneObject>(object), time_.time + seconds, time_.frameCount});
}

void Scene::DestroyDue() {
  // Same rule as delayed calls: never in the frame asked for, due within a microsecond.
  constexpr double kDueTolerance = 1e-6;
  for (size_t i = 0; i < timedDestroys_.size();) {
    TimedDestroy& t = timedDestroys_[i];
    SceneObject* object = t.object.Get();
    const bool due = t.frame < time_.frameCount && time_.time + kDueTolerance >= t.due;
    if (object && !due) {
      ++i;
      continue;
    }
    if (object) Destroy(*object);
    timedDestroys_[i] = std::move(timedDestroys_.back());
    timedDestroys_.pop_back();
  }
}

void Scene::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  destroyedComponents_.push_back(&component);
}

void Scene::FlushDestroyed() {
  // A routine that deleted objects under itself would run on in freed memory.
  assert(!scheduler_.Resuming() && "FlushDestroyed (or Clear) from inside a routine");
  if (flushing_ || (destroyedComponents_.empty() && destroyedObjects_.empty())) return;
  flushing_ = true;
  // Hooks first, for everything destroyed, including what OnDestroy destroys
  // (index loop: the list grows while we walk it). Nothing is deleted until
  // every hook has run, so no hook ever meets a deleted object or component.
  for (size_t i = 0; i < destroyedComponents_.size(); ++i) {
    Component* c = destroyedComponents_[i];
    NotifyDisable(*c);
    if (c->awoken_) c->OnDestroy();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      b->StopAllRoutines();
      b->CancelCalls();
    }
    for (SceneSystem* system : systems_) system->OnComponentDestroyed(*c);
  }
  std::erase_if(components_, [](Component* c) { return c->destroyPending_; });
  for (auto* list : {&updaters_, &lateUpdaters_, &guiDrawers_}) {
    std::erase_if(*list, [](Component* c) { return c->destroyPending_; });
  }
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyPending_; });
  // Components destroyed on their own (their object lives on).
  for (Component* c : destroyedComponents_) {
    SceneObject& owner = *c->object_;
    if (owner.destroyPending_) continue;
    std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  // Detach the top of each destroyed subtree; the rest goes with it.
  for (SceneObject* o : destroyedObjects_) {
    Transform& t = o->transform_;
    if (t.parent_ && t.parent_->object_->destroyPending_) continue;
    if (t.parent_) {
      std::erase(t.parent_->children_, &t);
    } else {
      RemoveRoot(&t);
    }
    t.parent_ = nullptr;
  }
  destroyedComponents_.clear();
  destroyedObjects_.clear();
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyPending_; });
  flushing_ = false;
}

void Scene::AddSystem(SceneSystem& system) {
  systems_.push_back(&system);
  // A system made after some objects hears of their components as if just added.
  for (Component* c : components_) system.OnComponentAdded(*c);
}
void Scene::RemoveSystem(SceneSystem& system) { std::erase(systems_, &system); }

void Scene::StartPending() {
  // Components enabled during this pass start next frame.
  const size_t count = pendingStart_.size();
  for (size_t i = 0; i < count && i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_ || c->destroyPending_) {
      pendingStart_[i] = nullptr;
      continue;
    }
    if (!c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    pendingStart_[i] = nullptr;
    joining_.push_back(c);
    c->Start();
  }
  std::erase(pendingStart_, nullptr);
  JoinHooks();
}

void Scene::JoinHooks() {
  if (joining_.empty()) return;
  const auto before = [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; };
  std::sort(joining_.begin(), joining_.end(), before);
  for (auto* list : {&updaters_, &lateUpdaters_, &guiDrawers_}) {
    // A merge from the back, in place: both runs are in creation order.
    size_t a = list->size(), b = joining_.size();
    list->resize(a + b);
    for (size_t out = a + b; b > 0; --out) {
      if (a > 0 && before(joining_[b - 1], (*list)[a - 1])) {
        (*list)[out - 1] = (*list)[--a];
      } else {
        (*list)[out - 1] = joining_[--b];
      }
    }
  }
  joining_.clear();
}

void Scene::RunHook(std::vector<Component*>& list, unsigned char flag, void (Component::*hook)()) {
  // Index loop over the components there were when the pass began: those
  // added during it wait for the next frame.
  const size_t count = list.size();
  bool idle = false;
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->IsActiveAndEnabled()) continue;
    (c->*hook)();
    idle = idle || !(c->hooks_ & flag);
  }
  if (idle) std::erase_if(list, [flag](Component* c) { return !(c->hooks_ & flag); });
}

void Scene::UpdateAll() { RunHook(updaters_, Component::kUpdateHook, &Component::Update); }

void Scene::LateUpdateAll() { RunHook(lateUpdaters_, Component::kLateUpdateHook, &Component::LateUpdate); }

void Scene::GuiAll() { RunHook(guiDrawers_, Component::kGuiHook, &Component::OnGui); }

}  // namespace engine
