#pragma once

// Private to engine/physics (and the benchmarks that rebuild its scenes in
// bare Bullet): never include this from a public header or from game code.

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace engine::physics_detail {

/// Bullet's 6-dof joint as a ragdoll joint uses it, handing the solver a
/// limit's rows only when that limit can act in this step.
///
/// Bullet gives every angular axis with a range two limit rows each step,
/// however far the joint is from either end: eight of a ragdoll joint's
/// twelve rows, and most of the solver's work on a lying sleeper. A limit row
/// pushes only once the joint closes on that limit faster than
/// erp / step of the angle left (it lets the joint ease into the limit and no
/// further); below that its impulse is clamped to zero on every iteration,
/// and joint rows start each step from zero, so a row left out then changes
/// nothing. An axis keeps its rows while its relative spin (with this step's
/// applied torques), doubled and with `kSpinSlack` added for what contacts
/// and the other joints may add during the solve, could reach that speed.
class RagdollConstraint final : public btGeneric6DofSpring2Constraint {
 public:
  /// Radians per second a joint's spin may gain within one solve.
  static constexpr btScalar kSpinSlack = 2.0f;

  RagdollConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB,
                    const btContactSolverInfo& solverInfo);

  void getInfo1(btConstraintInfo1* info) override;

 private:
  btVector3 PredictedSpin(const btRigidBody& body) const;

  const btContactSolverInfo& solverInfo_;
};

}  // namespace engine::physics_detail
