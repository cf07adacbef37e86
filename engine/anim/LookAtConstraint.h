#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// Turns its object every LateUpdate to face the target the way a panel
/// faces its viewer: local +Z points along the line from the target through
/// the object (the direction the target looks in to see it), so a world-space
/// canvas reads correctly and upright from the camera (see Canvas). Then it
/// rolls the object `roll` degrees about that axis (right-handed). The up
/// reference is world +Y, or the target's own up with useUpVector. With no target set, the
/// target is the main camera: the first active object tagged "MainCamera".
/// Nothing happens while constraintActive is off, without a target, or when
/// the target sits on the object.
class LookAtConstraint final : public Component {
  RAGNAP_COMPONENT(LookAtConstraint)
 public:
  void Reflect(FieldVisitor& visitor) override;
  void LateUpdate() override;

  /// Applies the constraint now (what LateUpdate does).
  void Apply();
  float Roll() const { return roll; }
  void SetRoll(float degrees) { roll = degrees; }

  Ref<Transform> target;
  /// Degrees about the aimed axis.
  float roll = 0.0f;
  bool constraintActive = true;
  bool useUpVector = false;

  /// The first active object tagged "MainCamera", depth first over the roots.
  static Transform* MainCamera(Scene& scene);
};

}  // namespace engine
