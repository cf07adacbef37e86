#include "game/props/doors/ElevatorDoor.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/props/doors/Elevator.h"

namespace game {

void ElevatorDoor::Reflect(engine::FieldVisitor& v) { v.Visit("elevator", elevator); }

void ElevatorDoor::Start() { elevator = GetSceneObject().GetComponentInParent<Elevator>(); }

void ElevatorDoor::OnContactEnter(const engine::Contact& contact) {
  if (!contact.otherBody || !contact.otherBody->GetSceneObject().CompareTag("Bone") || !elevator) return;
  elevator->blocked = true;
  elevator->OpenAll();
}

}  // namespace game
