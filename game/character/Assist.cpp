/*
 * Turns a list of body parts into pins. UpdateList fills bodyParts from the ragdoll joints at and
 * below this object, and content can fill the same list through Reflect. CreateJoint then walks
 * the list, and PinObject makes the frozen body that each new joint is added to. The created flag
 * blocks a second pass until Start clears it.
 */
#include "game/character/Assist.h"

#include "engine/physics/FixedJoint.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Scene.h"

namespace game {

const std::vector<std::string_view>& Assist::JointTypeNames() {
  static const std::vector<std::string_view> names{"None", "FixedJoint", "SpringJoint"};
  return names;
}

void Assist::Reflect(engine::FieldVisitor& v) {
  v.Visit("springJoint", springJoint);
  v.Visit("springBreakForce", springBreakForce);
  v.Visit("spring", spring);
  v.Visit("damper", damper);
  v.Visit("fixedJoint", fixedJoint);
  v.Visit("fixedBreakForce", fixedBreakForce);
  v.Visit("characterJoints", characterJoints);
  v.Visit("bodyParts", bodyParts);
}

// Before the first frame, the phase in which the pose handler makes the pins
// with its one CreateJoint call (it may come before or after this).
void Assist::Start() { created = false; }

void Assist::UpdateList() {
  // Both lists are rebuilt from nothing, so joint types edited part by part are lost here.
  bodyParts.clear();
  characterJoints.clear();
  for (engine::RagdollJoint* joint : GetSceneObject().GetComponentsInChildren<engine::RagdollJoint>()) {
    characterJoints.emplace_back(joint);
  }
  // Both flags or neither: nothing is pinned unless designers edit entries.
  JointType type = JointType::None;
  if (springJoint && !fixedJoint) type = JointType::SpringJoint;
  if (fixedJoint && !springJoint) type = JointType::FixedJoint;
  for (const auto& joint : characterJoints) {
    BodyPart part;
    part.name = joint->GetSceneObject().Name();
    part.partObject = &joint->GetSceneObject();
    part.jointType = type;
    bodyParts.push_back(std::move(part));
  }
}

void Assist::CreateJoint() {
  if (created) return;
  // Set even when bodyParts is empty, so parts added after this call get no pin until Start clears
  // the flag.
  created = true;
  for (const BodyPart& part : bodyParts) {
    switch (part.jointType) {
      case JointType::FixedJoint: CreateFixedJoint(part); break;
      case JointType::SpringJoint: CreateSpringJoint(part); break;
      case JointType::None: break;
    }
  }
}

void Assist::CreateFixedJoint(const BodyPart& part) {
  engine::SceneObject& pin = PinObject(part.partObject.Get());
  auto& joint = pin.AddComponent<engine::FixedJoint>();
  // A part without a bone still gets its pin, left where CreateObject put it, and the joint has a
  // null connected body.
  joint.SetConnectedBody(part.partObject ? part.partObject->GetComponent<engine::RigidBody>() : nullptr);
  joint.SetBreakForce(fixedBreakForce);
}

void Assist::CreateSpringJoint(const BodyPart& part) {
  engine::SceneObject& pin = PinObject(part.partObject.Get());
  auto& joint = pin.AddComponent<engine::SpringJoint>();
  joint.SetConnectedBody(part.partObject ? part.partObject->GetComponent<engine::RigidBody>() : nullptr);
  joint.SetBreakForce(springBreakForce);
  joint.SetDamper(damper);
  joint.SetSpring(spring);
}

engine::SceneObject& Assist::PinObject(engine::SceneObject* bone) {
  engine::Scene& scene = GetScene();
  engine::SceneObject& pin = scene.CreateObject("New Game Object");
  auto& body = pin.AddComponent<engine::RigidBody>();
  // Kinematic, without gravity and fully frozen, the pin stays put under the joint's pull, so only
  // the bone gives way.
  body.SetKinematic(true);
  body.SetUseGravity(false);
  body.SetConstraints(engine::RigidBodyConstraints::FreezeAll);
  // The pin keeps the default, unrotated orientation; only its place follows the bone.
  if (bone) pin.GetTransform().SetPosition(bone->GetTransform().Position());
  pin.SetName("Joint Object");
  // A sibling of the character, not a child: under the character, the pin would be carried along
  // whenever the character moves.
  pin.GetTransform().SetParent(GetTransform().Parent(), true);
  return pin;
}

}  // namespace game
