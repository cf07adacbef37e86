// Joints: Bullet constraints for fixed and ragdoll joints, our own force for
// spring joints, and breaking.

#include <algorithm>
#include <cmath>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/detail/RagdollConstraint.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Scene.h"

namespace engine::physics_detail {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr float kLockedErp = 0.8f;

/// The joint's frame in its own object's space: x along the twist axis,
/// y along the swing axis (made perpendicular), z completing the triad.
btMatrix3x3 JointBasis(const Joint& joint) {
  const auto* ragdoll = dynamic_cast<const RagdollJoint*>(&joint);
  if (!ragdoll) return btMatrix3x3::getIdentity();
  glm::vec3 x = ragdoll->Axis();
  glm::vec3 y = ragdoll->SwingAxis();
  if (glm::length(x) < 1e-6f) x = glm::vec3(1, 0, 0);
  x = glm::normalize(x);
  y -= x * glm::dot(x, y);
  if (glm::length(y) < 1e-6f) {
    // Swing axis along the twist axis: pick any perpendicular.
    y = std::abs(x.y) < 0.9f ? glm::cross(glm::vec3(0, 1, 0), x) : glm::cross(glm::vec3(1, 0, 0), x);
    y = glm::cross(x, y);
  }
  y = glm::normalize(y);
  const glm::vec3 z = glm::cross(x, y);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace

void WorldImpl::DropConstraint(JointState& j) {
  if (j.constraint) {
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  if (j.ignoredA && j.ignoredB) {
    j.ignoredA->setIgnoreCollisionCheck(j.ignoredB, false);
    j.ignoredB->setIgnoreCollisionCheck(j.ignoredA, false);
  }
  j.ignoredA = j.ignoredB = nullptr;
  j.connected = false;
  j.a = j.b = nullptr;
}

void WorldImpl::DetachJointsFrom(BodyState& b) {
  for (auto& j : joints) {
    if (!j->connected || (j->a != &b && j->b != &b)) continue;
    DropConstraint(*j);
    j->dirty = true;
  }
}

/// Newton-metres of friction torque in each ragdoll joint.
constexpr float kRagdollJointFriction = 0.1f;

void WorldImpl::ConnectJoint(JointState& j, BodyState* a, BodyState* b) {
  Joint& joint = *j.joint;
  if (!j.configured) {
    // Anchors are read from the transforms, which PushTransforms has just
    // made the bodies' poses too.
    const Transform& own = joint.GetTransform();
    const btTransform poseA = a->rb->getWorldTransform();
    const glm::vec3 anchorWorld = own.TransformPoint(joint.Anchor());
    j.frameA = btTransform(JointBasis(joint), poseA.inverse() * ToBt(anchorWorld));
    const btMatrix3x3 worldBasis = poseA.getBasis() * j.frameA.getBasis();
    glm::vec3 connectedWorld = anchorWorld;
    const bool setForThisLink =
        joint.connectedAnchorSetAtConnect_ && joint.connectedAnchorFor_ == (b ? b->body : nullptr);
    const bool configureNow = joint.AutoConfigureConnectedAnchor() && !setForThisLink;
    if (b) {
      const Transform& other = b->body->GetTransform();
      if (configureNow) {
        joint.connectedAnchor_ = other.InverseTransformPoint(anchorWorld);
      } else {
        connectedWorld = other.TransformPoint(joint.ConnectedAnchor());
      }
      const btTransform poseB = b->rb->getWorldTransform();
      j.frameB = poseB.inverse() * btTransform(worldBasis, ToBt(connectedWorld));
    } else {
      if (configureNow) {
        joint.connectedAnchor_ = anchorWorld;
      } else {
        connectedWorld = joint.ConnectedAnchor();
      }
      j.frameB = btTransform(worldBasis, ToBt(connectedWorld));
    }
    j.configured = true;
    j.configuredOwn = a->body;
    j.configuredOther = b ? b->body : nullptr;
  }
  j.a = a;
  j.b = b;
  j.connected = true;
  j.dirty = false;

  if (dynamic_cast<SpringJoint*>(&joint)) {
    // Our own force each step (ApplySprings); only the collision rule here.
    if (b && !joint.EnableCollision()) {
      a->rb->setIgnoreCollisionCheck(b->rb.get(), true);
      b->rb->setIgnoreCollisionCheck(a->rb.get(), true);
      j.ignoredA = a->rb.get();
      j.ignoredB = b->rb.get();
    }
    return;
  }
  btRigidBody& bodyB = b ? *b->rb : btTypedConstraint::getFixedBody();
  const auto* ragdoll = dynamic_cast<const RagdollJoint*>(&joint);
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  if (ragdoll) {
    constraint = std::make_unique<RagdollConstraint>(*a->rb, bodyB, j.frameA, j.frameB, world.getSolverInfo());
  } else {
    constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->rb, bodyB, j.frameA, j.frameB, RO_XYZ);
  }
  constraint->setLinearLowerLimit(btVector3(0, 0, 0));
  constraint->setLinearUpperLimit(btVector3(0, 0, 0));
  // Bullet's default 0.2 lets a hard pull open a locked axis by centimetres;
  // 0.8 closes most of the error each step and stays stable.
  for (int axis = 0; axis < 3; ++axis) constraint->setParam(BT_CONSTRAINT_STOP_ERP, kLockedErp, axis);
  bool disableCollision = !joint.EnableCollision();
  if (ragdoll) {
    const float low = std::min(ragdoll->LowTwistLimit(), ragdoll->HighTwistLimit()) * kDegrees;
    const float high = std::max(ragdoll->LowTwistLimit(), ragdoll->HighTwistLimit()) * kDegrees;
    const float swing1 = std::abs(ragdoll->Swing1Limit()) * kDegrees;
    const float swing2 = std::abs(ragdoll->Swing2Limit()) * kDegrees;
    constraint->setAngularLowerLimit(btVector3(low, -swing1, -swing2));
    constraint->setAngularUpperLimit(btVector3(high, swing1, swing2));
    // A little friction in every ragdoll joint (a motor holding zero relative
    // spin with a small torque): light hands and feet pressed against a limit
    // and the floor otherwise ring for ever and the body never falls asleep.
    for (int axis = 0; axis < 3; ++axis) {
      constraint->enableMotor(3 + axis, true);
      constraint->setTargetVelocity(3 + axis, 0.0f);
      constraint->setMaxMotorForce(3 + axis, kRagdollJointFriction);
    }
    disableCollision = true;
  } else {
    constraint->setAngularLowerLimit(btVector3(0, 0, 0));
    constraint->setAngularUpperLimit(btVector3(0, 0, 0));
    for (int axis = 3; axis < 6; ++axis) constraint->setParam(BT_CONSTRAINT_STOP_ERP, kLockedErp, axis);
  }
  constraint->setBreakingImpulseThreshold(std::min(joint.BreakForce(), joint.BreakTorque()) * stepSeconds);
  world.addConstraint(constraint.get(), disableCollision);
  j.constraint = std::move(constraint);
}

void WorldImpl::SyncJoints() {
  for (auto& state : joints) {
    JointState& j = *state;
    Joint& joint = *j.joint;
    if (joint.broken_) continue;
    RigidBody* own = j.own;
    RigidBody* other = joint.ConnectedBody();
    if (j.configured && (own != j.configuredOwn || other != j.configuredOther)) {
      // A different link: anchors are configured afresh.
      j.configured = false;
      j.dirty = true;
    }
    BodyState* a = StateOf(own);
    BodyState* b = StateOf(other);
    const bool ready = a && a->inWorld && (!other || (b && b->inWorld)) && a != b;
    if (!ready) {
      if (j.connected) DropConstraint(j);
      continue;
    }
    if (j.dirty || !j.connected || j.a != a || j.b != b) {
      DropConstraint(j);
      ConnectJoint(j, a, b);
    }
    if (j.constraint) {
      j.constraint->setBreakingImpulseThreshold(std::min(joint.BreakForce(), joint.BreakTorque()) * stepSeconds);
    }
  }
}

void WorldImpl::ApplySprings(float seconds) {
  for (auto& state : joints) {
    JointState& j = *state;
    if (!j.connected || j.constraint) continue;
    SpringJoint* spring = j.spring;
    if (!spring || spring->broken_) continue;
    btRigidBody& a = *j.a->rb;
    const btVector3 pointA = a.getWorldTransform() * j.frameA.getOrigin();
    const btVector3 pointB = j.b ? j.b->rb->getWorldTransform() * j.frameB.getOrigin() : j.frameB.getOrigin();
    const btVector3 armA = pointA - a.getCenterOfMassPosition();
    btVector3 velocityB(0, 0, 0);
    btVector3 armB(0, 0, 0);
    if (j.b) {
      armB = pointB - j.b->rb->getCenterOfMassPosition();
      velocityB = j.b->rb->getVelocityInLocalPoint(armB);
    }
    const btVector3 delta = pointB - pointA;
    const float distance = delta.length();
    float stretch = 0.0f;
    if (distance > spring->MaxDistance()) {
      stretch = distance - spring->MaxDistance();
    } else if (distance < spring->MinDistance()) {
      stretch = distance - spring->MinDistance();
    }
    btVector3 force(0, 0, 0);
    if (stretch != 0.0f && distance > 1e-6f) {
      const btVector3 direction = delta / distance;
      // Positive while the anchors move apart: the damper then adds to the pull.
      const float separating = direction.dot(velocityB - a.getVelocityInLocalPoint(armA));
      // Applied once per step, the damper can at most stop the anchors'
      // relative motion along the spring: more reverses it, and on a light
      // prop held off its centre (a bottle by its neck, a meal portion: the
      // lever turns little mass into less) each step's reversal is larger
      // than the last, and the prop spins up without bound. So its force is
      // capped at what stops that motion in one step: the anchors' combined
      // effective mass along the spring over the step. A hand held at its
      // tip meets the cap too (it used to overshoot, reversing a little each
      // step); the heavier bones and props do not.
      float resistance = 0.0f;  // inverse effective mass along the spring, 1/kg
      if (!a.isStaticOrKinematicObject()) resistance += a.computeImpulseDenominator(pointA, direction);
      if (j.b && !j.b->rb->isStaticOrKinematicObject()) resistance += j.b->rb->computeImpulseDenominator(pointB, direction);
      float damper = spring->Damper();
      if (resistance > 0.0f && seconds > 0.0f) damper = std::min(damper, 1.0f / (resistance * seconds));
      if (!spring->Anisotropic()) {
        force = direction * (spring->Spring() * stretch + damper * separating);
      } else {
        // Stiff across the floor, soft along world up (or the other way): the
        // stretch weighed per axis, and the damper working on the whole
        // relative motion, not only along the spring. A body hanging under
        // its anchor has the spring nearly vertical, and a damper along it
        // alone would leave its swing across the floor undamped. Each axis's
        // damper is capped as above, at what stops the motion along it in
        // one step.
        const btVector3 relative = velocityB - a.getVelocityInLocalPoint(armA);
        auto capped = [&](float wanted, const btVector3& axis) {
          float inverse = 0.0f;
          if (!a.isStaticOrKinematicObject()) inverse += a.computeImpulseDenominator(pointA, axis);
          if (j.b && !j.b->rb->isStaticOrKinematicObject()) inverse += j.b->rb->computeImpulseDenominator(pointB, axis);
          return inverse > 0.0f && seconds > 0.0f ? std::min(wanted, 1.0f / (inverse * seconds)) : wanted;
        };
        const btVector3 stretched = direction * stretch;
        force = btVector3(spring->Spring() * stretched.x() + capped(spring->Damper(), btVector3(1, 0, 0)) * relative.x(),
                          spring->VerticalSpring() * stretched.y() +
                              capped(spring->VerticalDamper(), btVector3(0, 1, 0)) * relative.y(),
                          spring->Spring() * stretched.z() + capped(spring->Damper(), btVector3(0, 0, 1)) * relative.z());
      }
      const float pull = force.length();
      if (pull > spring->MaxForce() && pull > 0.0f) force *= spring->MaxForce() / pull;
    }
    spring->currentForce_ = ToGlm(force);
    if (force.length() > spring->BreakForce()) {
      spring->broken_ = true;
      continue;
    }
    if (force.isZero()) continue;
    if (!a.isStaticOrKinematicObject()) {
      a.applyForce(force, armA);
      a.activate(true);
    }
    if (j.b && !j.b->rb->isStaticOrKinematicObject()) {
      j.b->rb->applyForce(-force, armB);
      j.b->rb->activate(true);
    }
  }
}

// Joint projection, as other physics engines offer it: ten solver iterations
// leave a joint a few millimetres open under ordinary loads, but a hard hit
// (a train, a car) or a pull against a pinned hand can open one by 10-17 cm
// for a few frames, which shows as a limb come loose. Past this gap a body
// is moved back (only its position; the solver's velocities stand), so what
// an ordinary step leaves is never touched.
constexpr btScalar kJointProjectionTolerance = 0.04f;

namespace {

bool Fixed(const BodyState* b) { return !b || b->rb->isStaticOrKinematicObject(); }

/// Moves `moved` so that its anchor comes within the tolerance of `toward`'s.
void Project(btDiscreteDynamicsWorld& world, BodyState& moved, const btVector3& from, const btVector3& to) {
  const btVector3 apart = to - from;
  const btScalar gap = apart.length();
  if (gap <= kJointProjectionTolerance) return;
  btRigidBody& rb = *moved.rb;
  btTransform pose = rb.getWorldTransform();
  pose.setOrigin(pose.getOrigin() + apart * (1 - kJointProjectionTolerance / gap));
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  world.updateSingleAabb(&rb);
}

}  // namespace

// Bodies are placed outward from what holds the chain: a kinematic or pinned
// body first, then each dynamic body joined to an already placed one, so a
// cuffed hand pulls its arm (and the rest) back to it instead of being
// pulled off the cuff by its own arm's correction. What no holder reaches
// (a free ragdoll) is placed in joint order, each child toward its parent.
void WorldImpl::ProjectJoints() {
  for (auto& state : joints) {
    JointState& j = *state;
    j.projected = !j.constraint || !j.constraint->isEnabled() || !j.a || !j.a->inWorld || (j.b && !j.b->inWorld) ||
                  std::isfinite(j.joint->BreakForce()) || std::isfinite(j.joint->BreakTorque()) ||
                  (Fixed(j.a) && Fixed(j.b));
    if (j.projected) continue;
    j.a->projectionHeld = Fixed(j.a);
    if (j.b) j.b->projectionHeld = Fixed(j.b);
  }
  auto pivots = [](const JointState& j, btVector3& pivotA, btVector3& pivotB) {
    pivotA = j.a->rb->getWorldTransform() * j.frameA.getOrigin();
    pivotB = j.b ? j.b->rb->getWorldTransform() * j.frameB.getOrigin() : j.frameB.getOrigin();
  };
  btVector3 pivotA, pivotB;
  for (bool progress = true; progress;) {
    progress = false;
    for (auto& state : joints) {
      JointState& j = *state;
      if (j.projected) continue;
      const bool heldA = j.a->projectionHeld;
      const bool heldB = !j.b || j.b->projectionHeld;
      if (heldA == heldB) continue;
      pivots(j, pivotA, pivotB);
      BodyState& moved = heldA ? *j.b : *j.a;
      if (heldA) Project(world, moved, pivotB, pivotA);
      else Project(world, moved, pivotA, pivotB);
      moved.projectionHeld = true;
      j.projected = progress = true;
    }
  }
  for (auto& state : joints) {
    JointState& j = *state;
    if (j.projected) continue;
    pivots(j, pivotA, pivotB);
    if (Fixed(j.a)) Project(world, *j.b, pivotB, pivotA);
    else Project(world, *j.a, pivotA, pivotB);
  }
}

void WorldImpl::PollBrokenJoints() {
  for (auto& state : joints) {
    JointState& j = *state;
    Joint& joint = *j.joint;
    if (j.constraint && !j.constraint->isEnabled()) joint.broken_ = true;
    if (!joint.broken_ || !j.connected) continue;
    DropConstraint(j);
    scene.Destroy(joint);
  }
}

}  // namespace engine::physics_detail
