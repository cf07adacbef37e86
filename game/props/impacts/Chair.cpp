#include "game/props/impacts/Chair.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/scene/SceneObject.h"

namespace game {

void Chair::Reflect(engine::FieldVisitor& v) { v.Visit("pushForce", pushForce); }

void Chair::Start() {
  rb = GetSceneObject().GetComponent<engine::RigidBody>();
  com = GetTransform().Child(0);
}

void Chair::OnContactEnter(const engine::Contact& contact) {
  if (!contact.otherObject || !contact.otherObject->CompareTag("Bone") || !rb) return;
  const glm::vec3 at = com ? com->Position() : GetTransform().Position();
  rb->AddForceAtPosition(glm::vec3(-1.0f, 0.0f, 0.0f) * pushForce, at, engine::ForceMode::Impulse);
}

}  // namespace game
