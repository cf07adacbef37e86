/*
 * Computes a world rotation from two positions and an up reference and writes it to the object.
 * Apply takes the target, or searches the scene for the main camera on each call without one,
 * builds an orthonormal basis with +Z along the line of sight and adds the roll. LateUpdate just
 * calls it.
 */
#include "engine/anim/LookAtConstraint.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"

namespace engine {

void LookAtConstraint::Reflect(FieldVisitor& visitor) {
  visitor.Visit("target", target);
  visitor.Visit("roll", roll);
  visitor.Visit("constraintActive", constraintActive);
  visitor.Visit("useUpVector", useUpVector);
}

void LookAtConstraint::LateUpdate() { Apply(); }

Transform* LookAtConstraint::MainCamera(Scene& scene) {
  Transform* found = nullptr;
  for (Transform* root : scene.Roots()) {
    root->GetSceneObject().VisitSubtree(false, [&](const SceneObject& o) {
      if (o.CompareTag("MainCamera")) found = &const_cast<SceneObject&>(o).GetTransform();
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

void LookAtConstraint::Apply() {
  if (!constraintActive) return;
  Transform& self = GetTransform();
  Transform* aim = target.Get();
  if (!aim) aim = MainCamera(GetScene());
  if (!aim || aim == &self) return;
  // From the target through the object: the viewer's line of sight.
  const glm::vec3 sight = self.Position() - aim->Position();
  // Too close to give a direction; normalizing would divide by nearly zero, so the old rotation
  // stays.
  if (glm::dot(sight, sight) < 1e-12f) return;
  const glm::vec3 forward = glm::normalize(sight);
  glm::vec3 up = useUpVector ? aim->Up() : glm::vec3(0.0f, 1.0f, 0.0f);
  // For a viewer at (0, 0, -5) and the object at the origin, forward is +Z, right is +X and trueUp
  // is +Y, so the aim is no rotation at all.
  glm::vec3 right = glm::cross(up, forward);
  if (glm::dot(right, right) < 1e-10f) {
    // Looking straight along the up reference: keep the current roll's up instead.
    up = self.Up();
    right = glm::cross(up, forward);
    if (glm::dot(right, right) < 1e-10f) right = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), forward);
  }
  right = glm::normalize(right);
  const glm::vec3 trueUp = glm::cross(forward, right);
  const glm::quat aimRotation = glm::quat_cast(glm::mat3(right, trueUp, forward));
  // Multiplying on the right rolls about the object's own, already aimed Z axis.
  self.SetRotation(aimRotation * glm::angleAxis(glm::radians(roll), glm::vec3(0.0f, 0.0f, 1.0f)));
}

}  // namespace engine
