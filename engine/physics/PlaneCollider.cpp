#include "engine/physics/PlaneCollider.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/ValueLimits.h"
#include "engine/scene/Transform.h"

namespace engine {

void PlaneCollider::Reflect(FieldVisitor& visitor) {
  Collider::Reflect(visitor);
  visitor.Visit("size", size_);
}

void PlaneCollider::CheckValues(std::vector<ValueProblem>& problems) const {
  Collider::CheckValues(problems);
  ValueLimits::Size(problems, "size", size_, ValueLimits::kMaxSize);
}

Collider::Shape PlaneCollider::GetShape() const {
  Shape shape;
  shape.kind = Shape::Kind::Plane;
  shape.size = glm::vec3(size_.x, 0.0f, size_.y);
  return shape;
}

// Works in local space relative to the centre: with size 10, local x 2.5 gives 2.5 / 10 + 0.5 =
// 0.75. A zero-sized axis skips the division and yields 0.
glm::vec2 PlaneCollider::TextureCoordAt(const glm::vec3& worldPoint) const {
  const glm::vec3 local = GetTransform().InverseTransformPoint(worldPoint) - Center();
  glm::vec2 uv(0.0f);
  if (size_.x != 0.0f) uv.x = local.x / size_.x + 0.5f;
  if (size_.y != 0.0f) uv.y = local.z / size_.y + 0.5f;
  return glm::clamp(uv, glm::vec2(0.0f), glm::vec2(1.0f));
}

void PlaneCollider::SetSize(const glm::vec2& size) {
  size_ = size;
  ShapeChanged();
}

}  // namespace engine
