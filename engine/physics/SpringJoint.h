#pragma once

#include <limits>

#include "engine/physics/Joint.h"

namespace engine {

/// An elastic link with slack: while the two anchor points are more than
/// `maxDistance` apart (or less than `minDistance`) a force pulls them
/// together (apart): spring * excess + damper * closing speed, in newtons,
/// applied at the anchors every step; the damper's part never more than
/// stops the anchors' relative motion in one step (on a light body held off
/// its centre it is smaller than asked). Along world up the stiffness and
/// damping may differ (VerticalSpring, VerticalDamper). Breaks when that force exceeds the
/// break force. Collision between the linked bodies follows enableCollision.
class SpringJoint final : public Joint {
  RAGNAP_COMPONENT(SpringJoint)

 public:
  void Reflect(FieldVisitor& visitor) override;

  /// Newtons per world unit of stretch beyond maxDistance.
  float Spring() const { return spring_; }
  void SetSpring(float spring) { spring_ = spring; }
  /// Newtons per world unit/s of closing speed, while the spring acts.
  float Damper() const { return damper_; }
  void SetDamper(float damper) { damper_ = damper; }
  float MinDistance() const { return minDistance_; }
  void SetMinDistance(float distance) { minDistance_ = distance; }
  float MaxDistance() const { return maxDistance_; }
  void SetMaxDistance(float distance) { maxDistance_ = distance; }
  /// Kept for content; the force has no dead band beyond the distance limits.
  float Tolerance() const { return tolerance_; }
  void SetTolerance(float tolerance) { tolerance_ = tolerance; }

  /// The most the spring and damper pull with together, newtons (infinite:
  /// no limit): a far stretch pulls no harder than this.
  float MaxForce() const { return maxForce_; }
  void SetMaxForce(float force) { maxForce_ = force; }

  /// Stiffness and damping along world up, in place of Spring() and Damper()
  /// there (negative: the same as across, the default). A drag held stiff
  /// across the floor and soft upward keeps a body under a moving anchor
  /// while its weight still lets it hang down toward the floor.
  float VerticalSpring() const { return verticalSpring_ < 0.0f ? spring_ : verticalSpring_; }
  void SetVerticalSpring(float spring) { verticalSpring_ = spring; }
  float VerticalDamper() const { return verticalDamper_ < 0.0f ? damper_ : verticalDamper_; }
  void SetVerticalDamper(float damper) { verticalDamper_ = damper; }
  /// The vertical stiffness or damping differs from the horizontal.
  bool Anisotropic() const { return VerticalSpring() != spring_ || VerticalDamper() != damper_; }

  /// The force on the own body in the last step, world newtons.
  const glm::vec3& CurrentForce() const { return currentForce_; }

 private:
  friend struct physics_detail::WorldImpl;
  float spring_ = 10.0f;
  float damper_ = 0.2f;
  float minDistance_ = 0.0f;
  float maxDistance_ = 0.0f;
  float tolerance_ = 0.025f;
  float verticalSpring_ = -1.0f;
  float verticalDamper_ = -1.0f;
  float maxForce_ = std::numeric_limits<float>::infinity();
  glm::vec3 currentForce_{0.0f};
};

}  // namespace engine
