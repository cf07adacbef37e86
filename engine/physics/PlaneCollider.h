#pragma once

#include <glm/vec2.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A flat rectangle in the local XZ plane, facing +Y, `size` (x, z) in local
/// units, with texture coordinates running 0..1 across it: u along +X, v along
/// +Z, (0, 0) at the (-x, -z) corner. Solid as a slab 0.1 units thick lying
/// under the surface. Used for surfaces a ray reads a texture coordinate from
/// (snow).
class PlaneCollider final : public Collider {
  RAGNAP_COMPONENT(PlaneCollider)

 public:
  void Reflect(FieldVisitor& visitor) override;
  void CheckValues(std::vector<ValueProblem>& problems) const override;
  Shape GetShape() const override;
  glm::vec2 TextureCoordAt(const glm::vec3& worldPoint) const override;

  const glm::vec2& Size() const { return size_; }
  void SetSize(const glm::vec2& size);

 private:
  glm::vec2 size_{10.0f, 10.0f};
};

}  // namespace engine
