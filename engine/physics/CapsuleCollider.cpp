#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/ValueLimits.h"

namespace engine {

void CapsuleCollider::Reflect(FieldVisitor& visitor) {
  Collider::Reflect(visitor);
  visitor.Visit("radius", radius_);
  visitor.Visit("height", height_);
  visitor.Visit("direction", direction_);
}

void CapsuleCollider::CheckValues(std::vector<ValueProblem>& problems) const {
  Collider::CheckValues(problems);
  ValueLimits::Size(problems, "radius", radius_, ValueLimits::kMaxSize);
  ValueLimits::Size(problems, "height", height_, ValueLimits::kMaxSize, /*zeroAllowed=*/true);
}

Collider::Shape CapsuleCollider::GetShape() const {
  Shape shape;
  shape.kind = Shape::Kind::Capsule;
  shape.radius = radius_;
  shape.height = height_;
  // Content outside 0..2 falls back to the Y axis rather than indexing wild.
  shape.direction = (direction_ >= 0 && direction_ <= 2) ? direction_ : 1;
  return shape;
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  // An out-of-range axis goes to the nearest end, so 5 becomes 2 (Z) and -1 becomes 0 (X), whereas
  // GetShape turns either into Y.
  direction_ = std::clamp(direction, 0, 2);
  ShapeChanged();
}

}  // namespace engine
