/*
 * Places the object relative to its target in world space; LateUpdate runs Apply, which reads the
 * target afresh each time.
 */
#include "engine/anim/PositionConstraint.h"

#include "engine/content/FieldVisitor.h"

namespace engine {

void PositionConstraint::Reflect(FieldVisitor& visitor) {
  visitor.Visit("target", target);
  visitor.Visit("offset", offset);
  visitor.Visit("constraintActive", constraintActive);
}

void PositionConstraint::LateUpdate() { Apply(); }

void PositionConstraint::Apply() {
  if (!constraintActive) return;
  Transform* followed = target.Get();
  // Following itself would add the offset again on every update.
  if (!followed || followed == &GetTransform()) return;
  GetTransform().SetPosition(followed->Position() + offset);
}

}  // namespace engine
