/*
 * Holds the component's life token and forwards scene access and enable changes to its owning
 * object.
 */
#include "engine/scene/Component.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Component::Component() : life_(std::make_shared<char>(0)) {}
Component::~Component() = default;

void Component::Reflect(FieldVisitor& /*visitor*/) {}

Transform& Component::GetTransform() const { return object_->GetTransform(); }
Scene& Component::GetScene() const { return object_->GetScene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Otherwise only the flag changes, and Scene::Wake reads it later to decide on OnEnable.
  // `awoken_` is tested first because `object_` is null until the component is attached.
  if (!awoken_ || destroyPending_ || !object_->ActiveInHierarchy()) return;
  if (enabled) {
    object_->GetScene().NotifyEnable(*this);
  } else {
    object_->GetScene().NotifyDisable(*this);
  }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && object_->ActiveInHierarchy(); }

}  // namespace engine
