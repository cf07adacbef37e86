#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box centred on Center(), `size` full extents in local units.
class BoxCollider final : public Collider {
  RAGNAP_COMPONENT(BoxCollider)

 public:
  void Reflect(FieldVisitor& visitor) override;
  void CheckValues(std::vector<ValueProblem>& problems) const override;
  Shape GetShape() const override;

  const glm::vec3& Size() const { return size_; }
  void SetSize(const glm::vec3& size);

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace engine
