#include "game/props/shared/TouchColumn.h"

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/input/JointController.h"
#include "game/props/shared/PickUpColumn.h"

namespace game {

void TouchColumn::Start() {
  engine::BoxCollider* box = nullptr;
  for (engine::BoxCollider* c : GetSceneObject().GetComponents<engine::BoxCollider>()) {
    if (c->IsTrigger()) {
      box = c;
      break;
    }
  }
  const engine::Transform* prop = GetTransform().Parent();
  box_ = box;
  if (prop) prop_ = prop->GetSceneObject().GetComponents<engine::Component>();
  engine::Camera* camera = engine::Camera::Main(GetScene());
  const JointController* controller = GetScene().FindObjectOfType<JointController>();
  if (!box || !prop || !camera || !controller) return;
  // The finger may be anywhere on the prop's drawing, its sides included: a
  // column rises from every corner of the box that covers it.
  const engine::Transform& t = GetTransform();
  std::vector<glm::vec3> drawnAt;
  const glm::vec3 half = box->Size() * 0.5f;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    drawnAt.push_back(t.TransformPoint(box->Center() + sign * half));
  }
  PickUpColumn::GrowToLiftedHands(*box, t, drawnAt, PickUpColumn::HandsOf(prop->GetSceneObject()), *camera,
                                  controller->height);
}

void TouchColumn::OnTriggerEnter(engine::Collider& other) {
  engine::Contact contact;
  contact.thisCollider = box_;
  contact.otherCollider = &other;
  contact.otherBody = other.AttachedRigidBody();
  contact.otherObject = contact.otherBody ? &contact.otherBody->GetSceneObject() : &other.GetSceneObject();
  contact.point = other.GetTransform().Position();
  for (engine::Component* component : prop_) component->OnContactEnter(contact);
}

}  // namespace game
