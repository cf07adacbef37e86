/*
 * Keeps each object's cached activity in step with its own flag and its parent's, and passes new
 * components on to the scene. SetActive and Transform's re-parenting share
 * RefreshActiveInHierarchy, then report a change through the scene's ActivationChanged. The two
 * Kind functions let a Ref turn an object into its target and check a candidate's type.
 */
#include "engine/scene/SceneObject.h"

#include <cassert>

#include "engine/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), life_(std::make_shared<char>(0)), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32);
  layer_ = layer;
}

void SceneObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.Parent();
  const bool active = activeSelf_ && (!parent || parent->GetSceneObject().activeInHierarchy_);
  // Descendants depend on this object only through this value, so an unchanged result ends the
  // walk.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  for (Transform* child : transform_.Children()) child->GetSceneObject().RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool parentActive = !transform_.Parent() || transform_.Parent()->GetSceneObject().ActiveInHierarchy();
  activeSelf_ = active;
  // The whole subtree's activity is settled before any hook hears of it.
  RefreshActiveInHierarchy();
  // Under an inactive parent the effective state was false and stays false, so there is nothing to
  // announce.
  if (parentActive) scene_->ActivationChanged(*this);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner is set before Register, which receives the component already attached.
  c.object_ = this;
  components_.push_back(std::move(component));
  scene_->Register(c);
  return c;
}

void SceneObject::OnParentChanged() {
  for (SceneSystem* system : scene_->Systems()) system->OnParentChanged(*this);
}

const RefKind& RefTraits<SceneObject>::Kind() {
  static const RefKind kind{
      "SceneObject",
      [](SceneObject& o) -> Object* { return &o; },
      [](Object* candidate) { return dynamic_cast<SceneObject*>(candidate) != nullptr; },
  };
  return kind;
}

// An object holds its Transform by value, so this lookup cannot yield null, unlike one for a
// component.
const RefKind& RefTraits<Transform>::Kind() {
  static const RefKind kind{
      "Transform",
      [](SceneObject& o) -> Object* { return &o.GetTransform(); },
      [](Object* candidate) { return dynamic_cast<Transform*>(candidate) != nullptr; },
  };
  return kind;
}

}  // namespace engine
