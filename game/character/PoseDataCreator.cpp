/*
 * Collects the rigid bodies at and below a root transform, either the character set in content or
 * one the caller passes in.
 */
#include "game/character/PoseDataCreator.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/character/PoseHandler.h"

namespace game {

void PoseDataCreator::Reflect(engine::FieldVisitor& v) {
  v.Visit("character", character);
  v.Visit("poseChecker", poseChecker);
}

std::vector<engine::RigidBody*> PoseDataCreator::Rigidbodies() const {
  if (!character) return {};
  return RigidbodiesUnder(*character);
}

// Static, so CapturePoseData can use it without a creator; pose entries keep the order returned
// here.
std::vector<engine::RigidBody*> PoseDataCreator::RigidbodiesUnder(const engine::Transform& root) {
  return root.GetSceneObject().GetComponentsInChildren<engine::RigidBody>();
}

}  // namespace game
