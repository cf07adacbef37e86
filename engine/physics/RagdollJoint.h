#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Joint.h"

namespace engine {

/// A ball joint with limits, for a ragdoll's shoulders, hips, neck and knees.
/// The anchors stay together; rotation is limited about three axes of the own
/// body's frame: twist about `axis` in [lowTwistLimit, highTwistLimit],
/// swing about `swingAxis` within ±swing1Limit, about axis × swingAxis within
/// ±swing2Limit (degrees, measured from the pose at connect time). The two
/// linked bodies never collide with each other. Limits are hard: a limb
/// kicked toward a limit stops at it within the step instead of bouncing.
class RagdollJoint final : public Joint {
  RAGNAP_COMPONENT(RagdollJoint)

 public:
  void Reflect(FieldVisitor& visitor) override;

  const glm::vec3& Axis() const { return axis_; }
  void SetAxis(const glm::vec3& axis);
  const glm::vec3& SwingAxis() const { return swingAxis_; }
  void SetSwingAxis(const glm::vec3& axis);
  /// Degrees.
  float LowTwistLimit() const { return lowTwistLimit_; }
  void SetLowTwistLimit(float degrees);
  float HighTwistLimit() const { return highTwistLimit_; }
  void SetHighTwistLimit(float degrees);
  float Swing1Limit() const { return swing1Limit_; }
  void SetSwing1Limit(float degrees);
  float Swing2Limit() const { return swing2Limit_; }
  void SetSwing2Limit(float degrees);

 private:
  glm::vec3 axis_{1.0f, 0.0f, 0.0f};
  glm::vec3 swingAxis_{0.0f, 1.0f, 0.0f};
  float lowTwistLimit_ = -20.0f;
  float highTwistLimit_ = 70.0f;
  float swing1Limit_ = 40.0f;
  float swing2Limit_ = 40.0f;
};

}  // namespace engine
