#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// Keeps its object at a fixed world offset from a target every LateUpdate,
/// without turning it: a label or bubble that rides along with a moving body.
/// Nothing happens while constraintActive is off or without a target.
/// Put it before a LookAtConstraint on the same object, so the aim is taken
/// from the position of this frame.
class PositionConstraint final : public Component {
  RAGNAP_COMPONENT(PositionConstraint)
 public:
  void Reflect(FieldVisitor& visitor) override;
  void LateUpdate() override;

  /// Applies the constraint now (what LateUpdate does).
  void Apply();

  Ref<Transform> target;
  /// World-space offset from the target's position.
  glm::vec3 offset{0.0f};
  bool constraintActive = true;
};

}  // namespace engine
