#include "game/props/goals/AnimalBoneCollisionDetect.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/props/goals/Animal.h"

namespace game {

void AnimalBoneCollisionDetect::Reflect(engine::FieldVisitor& v) {
  v.Visit("animal", animal);
  v.Visit("bones", bones);
}

void AnimalBoneCollisionDetect::Awake() {
  animal = GetSceneObject().GetComponentInParent<Animal>();
  FillBoneList();
}

void AnimalBoneCollisionDetect::FillBoneList() {
  if (!animal || !animal->target) return;
  for (engine::RigidBody* body : animal->target->GetSceneObject().GetComponentsInChildren<engine::RigidBody>()) {
    bones.emplace_back(body);
  }
}

bool AnimalBoneCollisionDetect::Lists(const engine::RigidBody* body) const {
  return body && std::any_of(bones.begin(), bones.end(), [&](const auto& b) { return b.Get() == body; });
}

void AnimalBoneCollisionDetect::OnContactEnter(const engine::Contact& contact) {
  if (!contact.otherCollider) return;
  engine::SceneObject& other = contact.otherCollider->GetSceneObject();
  if (!other.CompareTag("Bone") || !Lists(other.GetComponent<engine::RigidBody>())) return;
  animal->OnContact(other);
}

}  // namespace game
