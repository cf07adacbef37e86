#include "engine/physics/SphereCollider.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/ValueLimits.h"

namespace engine {

void SphereCollider::Reflect(FieldVisitor& visitor) {
  Collider::Reflect(visitor);
  visitor.Visit("radius", radius_);
}

void SphereCollider::CheckValues(std::vector<ValueProblem>& problems) const {
  Collider::CheckValues(problems);
  ValueLimits::Size(problems, "radius", radius_, ValueLimits::kMaxSize);
}

Collider::Shape SphereCollider::GetShape() const {
  Shape shape;
  shape.kind = Shape::Kind::Sphere;
  shape.radius = radius_;
  return shape;
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  // Called after the store, so a shape read during the call has the new radius.
  ShapeChanged();
}

}  // namespace engine
