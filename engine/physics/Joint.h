#pragma once

#include <glm/vec3.hpp>
#include <limits>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

namespace physics_detail {
struct JointState;
struct WorldImpl;
}  // namespace physics_detail

/// Links the RigidBody on its own object to `connectedBody`, or, with none, to
/// the world at the anchor's world point at connect time (a connected body
/// that is destroyed counts as none). Without a body on its own object it
/// links nothing until one exists; while the connected body is out of the
/// world (inactive) it links nothing either. Connections are made at the
/// next step (or query), so fields set right after AddComponent count.
///
/// Breaking: the constraint gives way when, in one step, it must push with
/// more than `breakForce` newtons (or `breakTorque` newton-metres; Bullet has a
/// single threshold per constraint, so the smaller of the two is used); the
/// joint component is then destroyed after that step. Infinity never breaks.
class Joint : public Component {
 public:
  static constexpr std::string_view kTypeName = "Joint";

  ~Joint() override;

  void Reflect(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;

  RigidBody* ConnectedBody() const;
  /// Re-links at the next step; null holds the object to the world where the
  /// anchor is then. With autoConfigureConnectedAnchor the connected anchor is
  /// recomputed so the joint starts at rest in the current pose.
  void SetConnectedBody(RigidBody* body);

  /// In the own object's local space (scaled with it).
  const glm::vec3& Anchor() const { return anchor_; }
  void SetAnchor(const glm::vec3& anchor);
  bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  /// In the connected body's local space, or world space without one. Read
  /// back after connecting to see what auto-configuration chose.
  const glm::vec3& ConnectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(const glm::vec3& anchor);
  /// Newtons.
  float BreakForce() const { return breakForce_; }
  void SetBreakForce(float force);
  /// Newton-metres.
  float BreakTorque() const { return breakTorque_; }
  void SetBreakTorque(float torque);
  /// Whether the two linked bodies still collide with each other.
  bool EnableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  /// True between the step in which it broke and its destruction.
  bool IsBroken() const { return broken_; }

  PhysicsWorld* World() const;

 protected:
  Joint() = default;
  /// Subclasses call this from their setters: the link is rebuilt at the next step.
  void SettingsChanged();

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;

  Ref<RigidBody> connectedBody_;
  glm::vec3 anchor_{0.0f};
  bool autoConfigureConnectedAnchor_ = true;
  glm::vec3 connectedAnchor_{0.0f};
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
  bool enableCollision_ = false;
  bool broken_ = false;
  // SetConnectedBody worked the connected anchor out from the poses of that
  // moment; the link made at the next step uses it as it is. Without this a
  // caller that moves things in the same frame (the drag anchor follows the
  // finger at once) would attach the joint somewhere else.
  bool connectedAnchorSetAtConnect_ = false;
  // The body (null: the world) that anchor was worked out for; a link to
  // anything else (the body was destroyed) is configured afresh.
  const RigidBody* connectedAnchorFor_ = nullptr;
  physics_detail::JointState* state_ = nullptr;
};

}  // namespace engine
