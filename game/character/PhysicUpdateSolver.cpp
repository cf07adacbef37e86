#include "game/character/PhysicUpdateSolver.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace game {
namespace {

// Seconds of game time the body stays out of the physics.
constexpr float kReleaseDelay = 0.1f;

}  // namespace

void PhysicUpdateSolver::Reflect(engine::FieldVisitor& /*v*/) {}

void PhysicUpdateSolver::Start() {
  rb = GetSceneObject().GetComponent<engine::RigidBody>();
  collider = GetSceneObject().GetComponent<engine::Collider>();
  // Content is expected to give the object both; a missing one is skipped.
  if (rb) rb->SetKinematic(true);
  if (collider) collider->SetTrigger(true);
  CallLater(kReleaseDelay, &PhysicUpdateSolver::ChangeKinematicValue);
}

void PhysicUpdateSolver::ChangeKinematicValue() {
  if (rb) rb->SetKinematic(false);
  if (collider) collider->SetTrigger(false);
}

}  // namespace game
