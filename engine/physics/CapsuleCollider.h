#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along a local axis. `height` is end to end, caps included (never
/// less than two radii); the radius scales with the larger of the two other
/// axes of the lossy scale, the height with the capsule's own axis.
class CapsuleCollider final : public Collider {
  RAGNAP_COMPONENT(CapsuleCollider)

 public:
  void Reflect(FieldVisitor& visitor) override;
  void CheckValues(std::vector<ValueProblem>& problems) const override;
  Shape GetShape() const override;

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  /// 0 = X, 1 = Y, 2 = Z.
  int Direction() const { return direction_; }
  void SetDirection(int direction);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
