#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; the radius scales with the largest axis of the lossy scale.
class SphereCollider final : public Collider {
  RAGNAP_COMPONENT(SphereCollider)

 public:
  void Reflect(FieldVisitor& visitor) override;
  void CheckValues(std::vector<ValueProblem>& problems) const override;
  Shape GetShape() const override;

  float Radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
