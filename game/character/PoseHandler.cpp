#include "game/character/PoseHandler.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "game/character/Assist.h"

namespace game {

void PoseHandler::Reflect(engine::FieldVisitor& v) { v.Visit("startPose", startPose); }

void PoseHandler::Awake() {
  CollectRigidbodies();
  if (!startPose) return;
  ApplyPose(*startPose);
}

void PoseHandler::Start() {
  if (!startPose) return;
  assist = GetSceneObject().GetComponent<Assist>();
  // A pose without an Assist is still applied; pinning is simply skipped.
  if (assist) assist->CreateJoint();
}

void PoseHandler::CollectRigidbodies() {
  rigidbodies.clear();
  for (engine::RigidBody* body : GetSceneObject().GetComponentsInChildren<engine::RigidBody>()) {
    rigidbodies.emplace_back(body);
  }
}

void PoseHandler::ApplyPose(const PoseData& pose) {
  // Placing a bone carries its children along, so entries are applied in
  // array order and captures list parents first.
  for (const PoseData::Data& entry : pose.data) {
    engine::SceneObject* bone = Joint(entry.jointName);
    if (!bone) continue;
    engine::Transform& t = bone->GetTransform();
    t.SetPosition(entry.jointPosition);
    t.SetEulerAngles(entry.jointEulerAngles);
  }
}

engine::SceneObject* PoseHandler::Joint(std::string_view name) const {
  // The whole list is scanned so that, for a shared name, the later bone wins.
  engine::SceneObject* found = nullptr;
  for (const auto& body : rigidbodies) {
    if (body && body->GetSceneObject().Name() == name) found = &body->GetSceneObject();
  }
  return found;
}

void PoseHandler::ResetPose() { startPose = {}; }

}  // namespace game
