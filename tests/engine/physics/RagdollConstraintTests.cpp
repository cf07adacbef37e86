// The ragdoll joint's Bullet constraint leaves out limit rows that cannot act
// in the step; these check that it leaves out only those, and that a world
// solved with it moves exactly as one solved with Bullet's own constraint.

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/detail/RagdollConstraint.h"

namespace physics_test {
namespace {

using engine::physics_detail::RagdollConstraint;

constexpr btScalar kStep = 0.02f;
constexpr btScalar kDegrees = 3.14159265f / 180.0f;

/// A 1 kg bar hanging from a fixed point by a ragdoll-style joint (every
/// angular axis limited, a little friction), in a world of its own.
struct Pendulum {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape shape{btVector3(0.1f, 0.5f, 0.1f)};
  std::unique_ptr<btRigidBody> bar;
  std::unique_ptr<btGeneric6DofSpring2Constraint> joint;

  Pendulum(bool filtered, btScalar limitDegrees, const btVector3& spin) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world.getSolverInfo().m_timeStep = kStep;
    btVector3 inertia;
    shape.calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(0, 1.5f, 0));
    bar = std::make_unique<btRigidBody>(info);
    bar->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(bar.get());
    const btTransform frameA(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0));
    const btTransform frameB(btQuaternion::getIdentity(), btVector3(0, 2, 0));
    btRigidBody& fixed = btTypedConstraint::getFixedBody();
    if (filtered) {
      joint = std::make_unique<RagdollConstraint>(*bar, fixed, frameA, frameB, world.getSolverInfo());
    } else {
      joint = std::make_unique<btGeneric6DofSpring2Constraint>(*bar, fixed, frameA, frameB, RO_XYZ);
    }
    joint->setLinearLowerLimit(btVector3(0, 0, 0));
    joint->setLinearUpperLimit(btVector3(0, 0, 0));
    const btScalar limit = limitDegrees * kDegrees;
    joint->setAngularLowerLimit(btVector3(-limit, -limit, -limit));
    joint->setAngularUpperLimit(btVector3(limit, limit, limit));
    for (int axis = 3; axis < 6; ++axis) {
      joint->enableMotor(axis, true);
      joint->setTargetVelocity(axis, 0);
      joint->setMaxMotorForce(axis, 0.1f);
    }
    world.addConstraint(joint.get(), true);
    bar->setAngularVelocity(spin);
  }
  ~Pendulum() {
    world.removeConstraint(joint.get());
    world.removeRigidBody(bar.get());
  }
  int Rows() {
    btTypedConstraint::btConstraintInfo1 info;
    joint->getInfo1(&info);
    return info.m_numConstraintRows;
  }
};

TEST(RagdollConstraint, HandsTheSolverLimitRowsOnlyWhereALimitCanAct) {
  struct Case {
    const char* name;
    btScalar limitDegrees;
    btVector3 spin;
    int rows;
  };
  // 3 linear rows and 3 friction rows always; 2 more per angular axis kept.
  const Case cases[] = {
      {"at rest, far from every limit", 60, {0, 0, 0}, 6},
      {"at rest, a few degrees inside every limit", 5, {0, 0, 0}, 12},
      {"far, but turning fast about the twist axis", 60, {10, 0, 0}, 8},
      {"far, but turning fast about all three axes", 60, {10, 10, 10}, 12},
  };
  for (const Case& c : cases) {
    Pendulum filtered(true, c.limitDegrees, c.spin);
    Pendulum bullet(false, c.limitDegrees, c.spin);
    EXPECT_EQ(bullet.Rows(), 12) << c.name;
    EXPECT_EQ(filtered.Rows(), c.rows) << c.name;
  }
}

TEST(RagdollConstraint, MovesExactlyAsBulletsOwnJointWhileNoLimitIsInReach) {
  // A slow swing well inside wide limits: every left-out row would have
  // stayed at zero, so the two worlds agree to the last bit.
  Pendulum filtered(true, 80, {0.3f, 0, 0.4f});
  Pendulum bullet(false, 80, {0.3f, 0, 0.4f});
  for (int i = 0; i < 200; ++i) {
    filtered.world.stepSimulation(kStep, 0, kStep);
    bullet.world.stepSimulation(kStep, 0, kStep);
  }
  const btTransform a = filtered.bar->getWorldTransform();
  const btTransform b = bullet.bar->getWorldTransform();
  EXPECT_EQ(a.getOrigin().x(), b.getOrigin().x());
  EXPECT_EQ(a.getOrigin().y(), b.getOrigin().y());
  EXPECT_EQ(a.getOrigin().z(), b.getOrigin().z());
  EXPECT_EQ(a.getRotation().w(), b.getRotation().w());
  EXPECT_LT(filtered.Rows(), 12) << "the swing should have been solved without limit rows";
}

TEST(RagdollConstraint, StillStopsAKickAtTheLimit) {
  // Kicked hard toward a 20 degree limit: the rows come back in time.
  Pendulum filtered(true, 20, {0, 0, 8});
  btScalar widest = 0;
  for (int i = 0; i < 100; ++i) {
    filtered.world.stepSimulation(kStep, 0, kStep);
    const btVector3 down = filtered.bar->getWorldTransform().getBasis() * btVector3(0, -1, 0);
    widest = std::max(widest, btAcos(btClamped(-down.y(), btScalar(-1), btScalar(1))) / kDegrees);
  }
  EXPECT_GT(widest, 10);
  EXPECT_LT(widest, 24);
}

}  // namespace
}  // namespace physics_test
