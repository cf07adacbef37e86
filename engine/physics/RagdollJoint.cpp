/*
 * Holds a ball joint's axes and angular limits, loads them through Reflect after the base joint's
 * fields, and reports edits made through the setters. Each setter stores first and calls
 * SettingsChanged second, so anything reading the joint from that call sees the new value.
 */
#include "engine/physics/RagdollJoint.h"

#include "engine/content/FieldVisitor.h"

namespace engine {

void RagdollJoint::Reflect(FieldVisitor& visitor) {
  Joint::Reflect(visitor);
  visitor.Visit("axis", axis_);
  visitor.Visit("swingAxis", swingAxis_);
  visitor.Visit("lowTwistLimit", lowTwistLimit_);
  visitor.Visit("highTwistLimit", highTwistLimit_);
  visitor.Visit("swing1Limit", swing1Limit_);
  visitor.Visit("swing2Limit", swing2Limit_);
}

void RagdollJoint::SetAxis(const glm::vec3& axis) {
  axis_ = axis;
  SettingsChanged();
}

void RagdollJoint::SetSwingAxis(const glm::vec3& axis) {
  swingAxis_ = axis;
  SettingsChanged();
}

// Stored in degrees exactly as passed; no conversion or ordering against the high limit happens
// here.
void RagdollJoint::SetLowTwistLimit(float degrees) {
  lowTwistLimit_ = degrees;
  SettingsChanged();
}

void RagdollJoint::SetHighTwistLimit(float degrees) {
  highTwistLimit_ = degrees;
  SettingsChanged();
}

void RagdollJoint::SetSwing1Limit(float degrees) {
  swing1Limit_ = degrees;
  SettingsChanged();
}

void RagdollJoint::SetSwing2Limit(float degrees) {
  swing2Limit_ = degrees;
  SettingsChanged();
}

}  // namespace engine
