#include "game/props/clothes/Underwear.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/character/Emoji.h"
#include "game/props/clothes/Drawer.h"
#include "game/props/shared/HandSnap.h"
#include "game/ui/UIHandler.h"

namespace game {

void Underwear::Reflect(engine::FieldVisitor& v) {
  v.Visit("other", other);
  v.Visit("grounded", grounded);
  v.Visit("rHand", rHand);
  v.Visit("rHandReferancePoint", rHandReferancePoint);
  v.Visit("lHand", lHand);
  v.Visit("lHandReferancePoint", lHandReferancePoint);
  v.Visit("objectInDrawer", objectInDrawer);
  v.Visit("mesh", mesh);
  v.Visit("emoji", emoji);
  v.Visit("drawer", drawer);
  v.Visit("grabed", grabed);
}

void Underwear::OnTriggerEnter(engine::Collider& collider) {
  engine::Transform& entering = collider.GetTransform();
  if (rHand == &entering && !grabed && rHandReferancePoint) Grab(*rHand, *rHandReferancePoint);
  if (lHand == &entering && !grabed && lHandReferancePoint) Grab(*lHand, *lHandReferancePoint);
  if (!collider.GetSceneObject().CompareTag("Drawer")) return;
  if (!objectInDrawer) return;
  objectInDrawer->SetActive(true);
  Check();
  if (!mesh) return;
  mesh->SetActive(false);
  // Let go of the hand: with no body the joint holds the item where it is.
  auto* joint = GetSceneObject().GetComponent<engine::RagdollJoint>();
  if (!joint) return;
  joint->SetConnectedBody(nullptr);
  HandSnap::ReportItemGrabbed();
}

void Underwear::Grab(engine::Transform& hand, engine::Transform& referancePoint) {
  grabed = true;
  HandSnap::TakeWorldPose(GetTransform(), referancePoint);
  auto* joint = GetSceneObject().GetComponent<engine::RagdollJoint>();
  if (!joint) return;
  joint->SetConnectedBody(hand.GetSceneObject().GetComponent<engine::RigidBody>());
}

void Underwear::OnContactEnter(const engine::Contact& contact) {
  if (contact.otherObject && contact.otherObject->CompareTag("Ground")) Check();
}

void Underwear::Check() {
  grounded = true;
  if (!other || !other->grounded) return;
  if (!drawer) return;
  drawer->Close();
  if (!emoji) return;
  emoji->Slept();
  UIHandler::instance->OnLevelCompleted();
}

}  // namespace game
