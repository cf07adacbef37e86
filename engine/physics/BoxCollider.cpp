#include "engine/physics/BoxCollider.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/ValueLimits.h"

namespace engine {

void BoxCollider::Reflect(FieldVisitor& visitor) {
  Collider::Reflect(visitor);
  visitor.Visit("size", size_);
}

void BoxCollider::CheckValues(std::vector<ValueProblem>& problems) const {
  Collider::CheckValues(problems);
  ValueLimits::Size(problems, "size", size_, ValueLimits::kMaxSize);
}

Collider::Shape BoxCollider::GetShape() const {
  Shape shape;
  shape.kind = Shape::Kind::Box;
  shape.size = size_;
  return shape;
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  ShapeChanged();
}

}  // namespace engine
