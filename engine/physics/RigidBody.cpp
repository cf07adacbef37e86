#include "engine/physics/RigidBody.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/ValueLimits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Scene.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::Reflect(FieldVisitor& visitor) {
  visitor.Visit("mass", mass_);
  visitor.Visit("drag", drag_);
  visitor.Visit("angularDrag", angularDrag_);
  visitor.Visit("useGravity", useGravity_);
  visitor.Visit("isKinematic", isKinematic_);
  visitor.Visit("constraints", constraints_);
}

void RigidBody::CheckValues(std::vector<ValueProblem>& problems) const {
  ValueLimits::BodyScale(problems, *this);
  ValueLimits::Size(problems, "mass", mass_, ValueLimits::kMaxMass);
  ValueLimits::Size(problems, "drag", drag_, ValueLimits::kMaxMass, /*zeroAllowed=*/true);
  ValueLimits::Size(problems, "angularDrag", angularDrag_, ValueLimits::kMaxMass, /*zeroAllowed=*/true);
}

void RigidBody::OnEnable() {
  if (PhysicsWorld* world = GetScene().Physics()) world->Add(*this);
}

void RigidBody::OnDisable() {
  if (PhysicsWorld* world = GetScene().Physics()) world->Remove(*this);
  // From here on the accessors fall back to the stored fields instead of reaching through a state
  // the world no longer tracks.
  state_ = nullptr;
}

PhysicsWorld* RigidBody::World() const { return state_ ? GetScene().Physics() : nullptr; }

void RigidBody::SetMass(float mass) { mass_ = mass; }
void RigidBody::SetUseGravity(bool use) { useGravity_ = use; }
void RigidBody::SetKinematic(bool kinematic) { isKinematic_ = kinematic; }
void RigidBody::SetConstraints(int constraints) { constraints_ = constraints; }

glm::vec3 RigidBody::Velocity() const {
  if (!state_) return velocity_;
  return ToGlm(state_->rb->getLinearVelocity());
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  // Frozen axes are masked out before storing: with FreezePositionY, (3, 5, 0) becomes (3, 0, 0).
  velocity_ = velocity * RigidBodyConstraints::LinearFactor(constraints_);
  // A kinematic body only remembers the value; its Bullet velocity is left alone.
  if (!state_ || isKinematic_) return;
  state_->rb->setLinearVelocity(ToBt(velocity_));
  // A sleeping body is skipped by the solver, so it must be woken for the new velocity to show.
  state_->rb->activate(true);
}

glm::vec3 RigidBody::AngularVelocity() const {
  if (!state_) return angularVelocity_;
  return ToGlm(state_->rb->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
  angularVelocity_ = velocity * RigidBodyConstraints::AngularFactor(constraints_);
  if (!state_ || isKinematic_) return;
  state_->rb->setAngularVelocity(ToBt(angularVelocity_));
  state_->rb->activate(true);
}

bool RigidBody::IsSleeping() const {
  return state_ && state_->inWorld && !isKinematic_ && state_->rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
  if (state_ && !isKinematic_) state_->rb->activate(true);
}

void RigidBody::Sleep() {
  if (!state_ || isKinematic_) return;
  state_->rb->setLinearVelocity(btVector3(0, 0, 0));
  state_->rb->setAngularVelocity(btVector3(0, 0, 0));
  // Velocities are zeroed first so that the body does not resume its old motion when something
  // wakes it.
  state_->rb->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::MovePosition(const glm::vec3& position) {
  if (!state_) {
    GetTransform().SetPosition(position);
    return;
  }
  // Only records the target; a second call before the world consumes it replaces the first.
  state_->hasMovePosition = true;
  state_->movePosition = position;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
  if (!state_) {
    GetTransform().SetRotation(rotation);
    return;
  }
  state_->hasMoveRotation = true;
  // Normalized because only a unit quaternion is a pure rotation.
  state_->moveRotation = glm::normalize(rotation);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!state_ || isKinematic_) return;
  // Pending changes such as a new mass are applied first, so the force acts on the up-to-date
  // body.
  if (state_->needsRebuild) GetScene().Physics()->Flush();
  btRigidBody& rb = *state_->rb;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    // Bullet divides by mass, so multiplying here cancels it: acceleration 3 on mass 4 is applied
    // as force 12.
    case ForceMode::Acceleration: rb.applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    // Written past the impulse path, so the linear factor is applied by hand to keep frozen axes
    // still.
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
  }
  rb.activate(true);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
  if (!state_ || isKinematic_) return;
  if (state_->needsRebuild) GetScene().Physics()->Flush();
  btRigidBody& rb = *state_->rb;
  // Bullet expects the offset from the centre of mass in world axes, not a world point. A zero arm
  // gives no torque.
  const btVector3 arm = ToBt(position) - rb.getCenterOfMassPosition();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: rb.applyForce(f, arm); break;
    case ForceMode::Acceleration: rb.applyForce(f * mass_, arm); break;
    case ForceMode::Impulse: rb.applyImpulse(f, arm); break;
    // The mass cancels only for the linear part; the spin gained still depends on the body's
    // inertia.
    case ForceMode::VelocityChange: rb.applyImpulse(f * mass_, arm); break;
  }
  rb.activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!state_ || isKinematic_) return;
  if (state_->needsRebuild) GetScene().Physics()->Flush();
  btRigidBody& rb = *state_->rb;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::Acceleration: {
      // Mass-independent: scale by the world inertia so every body turns alike.
      const btMatrix3x3& inverse = rb.getInvInertiaTensorWorld();
      // Torque is inertia times angular acceleration, and Bullet stores the inverse inertia, hence
      // the second inversion. A zero determinant has no inverse, so no torque is applied then.
      if (inverse.determinant() != 0.0f) rb.applyTorque(inverse.inverse() * t);
      break;
    }
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
  }
  rb.activate(true);
}

glm::vec3 RigidBody::Position() const { return GetTransform().Position(); }
glm::quat RigidBody::Rotation() const { return GetTransform().Rotation(); }

}  // namespace engine
