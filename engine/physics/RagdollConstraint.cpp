#include "engine/physics/detail/RagdollConstraint.h"

#include <algorithm>

namespace engine::physics_detail {

RagdollConstraint::RagdollConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                     const btTransform& frameB, const btContactSolverInfo& solverInfo)
    : btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ), solverInfo_(solverInfo) {}

btVector3 RagdollConstraint::PredictedSpin(const btRigidBody& body) const {
  // The solver starts from the velocity with this step's forces applied.
  return body.getAngularVelocity() +
         body.getInvInertiaTensorWorld() * body.getTotalTorque() * solverInfo_.m_timeStep;
}

void RagdollConstraint::getInfo1(btConstraintInfo1* info) {
  // Bullet's count first: it refreshes the joint's frames, angles and which
  // limits stand where.
  btGeneric6DofSpring2Constraint::getInfo1(info);
  if (solverInfo_.m_timeStep <= 0) return;
  // The closing speed, per radian left, at which a limit row starts to push.
  const btScalar closing = solverInfo_.m_erp / solverInfo_.m_timeStep;
  const btVector3 spin = PredictedSpin(getRigidBodyA()) - PredictedSpin(getRigidBodyB());
  for (int axis = 0; axis < 3; ++axis) {
    btRotationalLimitMotor2& limit = *getRotationalLimitMotor(axis);
    if (limit.m_currentLimit != 4) continue;  // free or locked: Bullet's own rows
    const btScalar toLow = limit.m_currentLimitError;
    const btScalar toHigh = -limit.m_currentLimitErrorHi;
    if (toLow <= 0 || toHigh <= 0) continue;  // at or past a limit
    const btScalar reach = 2 * btFabs(spin.dot(getAxis(axis))) + kSpinSlack;
    if (closing * std::min(toLow, toHigh) <= reach) continue;
    // Out of reach of both ends: no limit rows this step (getInfo2 writes
    // rows by this same state).
    limit.m_currentLimit = 0;
    info->m_numConstraintRows -= 2;
  }
}

}  // namespace engine::physics_detail
