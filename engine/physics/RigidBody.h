#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct BodyState;
struct WorldImpl;
}  // namespace physics_detail

/// Axis locks of a rigid body, as bit flags (the values content files use):
/// `body.SetConstraints(RigidBodyConstraints::FreezePosition | RigidBodyConstraints::FreezeRotationY)`.
struct RigidBodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
  };
  /// Per world axis, 1 where the bits leave position (rotation) free, 0 where frozen.
  static glm::vec3 LinearFactor(int constraints) {
    return {(constraints & FreezePositionX) ? 0.0f : 1.0f, (constraints & FreezePositionY) ? 0.0f : 1.0f,
            (constraints & FreezePositionZ) ? 0.0f : 1.0f};
  }
  static glm::vec3 AngularFactor(int constraints) {
    return {(constraints & FreezeRotationX) ? 0.0f : 1.0f, (constraints & FreezeRotationY) ? 0.0f : 1.0f,
            (constraints & FreezeRotationZ) ? 0.0f : 1.0f};
  }
};

/// How AddForce and its siblings read their vector.
enum class ForceMode {
  /// Newtons, spread over the next step (mass matters).
  Force,
  /// Newton-seconds, at once (mass matters).
  Impulse,
  /// Units/s added at once (mass ignored).
  VelocityChange,
  /// Units/s², over the next step (mass ignored).
  Acceleration,
};

/// A body moved by the physics, or (kinematic) moved by game code and pushing
/// what it meets. Its colliders are those on its object and below, down to
/// the next body. The centre of mass is the object's origin.
///
/// Settings changed while the body is in the world (kinematic, gravity, mass,
/// constraints) take effect at the next step; velocities and forces at once.
/// Without a PhysicsWorld in the scene every setter only stores its value.
class RigidBody final : public Component {
  RAGNAP_COMPONENT(RigidBody)

 public:
  RigidBody();
  ~RigidBody() override;

  void Reflect(FieldVisitor& visitor) override;
  void CheckValues(std::vector<ValueProblem>& problems) const override;
  void OnEnable() override;
  void OnDisable() override;

  /// Kilograms; kept while kinematic and used again when dynamic.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  /// Per second: velocity is multiplied by 1 / (1 + drag * step) every step.
  float Drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag; }
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag; }
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  /// RigidBodyConstraints bits.
  int Constraints() const { return constraints_; }
  void SetConstraints(int constraints);

  /// World units/s.
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  /// Radians/s, world axes.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);

  /// Put to rest by the physics (slow for about two seconds). Kinematic
  /// bodies never sleep; a body not in a world counts as awake.
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  /// Kinematic bodies: carried to this world pose during the next step, so
  /// they push what lies on the way. Dynamic bodies: teleported before it.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  /// `position` in world space; adds the matching torque about the centre of mass.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
  /// World axes; Force: newton-metres, Impulse: newton-metre-seconds.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  /// World pose: the object's, which the physics writes after every step.
  glm::vec3 Position() const;
  glm::quat Rotation() const;

  /// The world this body is in, or null.
  PhysicsWorld* World() const;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = RigidBodyConstraints::None;

  // Kept for when the body is not (yet) in a world.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  physics_detail::BodyState* state_ = nullptr;
};

}  // namespace engine
