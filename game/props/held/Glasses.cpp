#include "game/props/held/Glasses.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "game/character/Emoji.h"
#include "game/props/shared/HandSnap.h"
#include "game/ui/UIHandler.h"

namespace game {

void Glasses::Reflect(engine::FieldVisitor& v) {
  v.Visit("hand", hand);
  v.Visit("head", head);
  v.Visit("handReferancePoint", handReferancePoint);
  v.Visit("headReferancePoint", headReferancePoint);
  v.Visit("emoji", emoji);
}

void Glasses::OnTriggerEnter(engine::Collider& other) {
  if (HandSnap::IsColliderOf(other, hand) && !grabbed) {
    if (!HandSnap::Snap(HandSnap::Kind::WorldPose, GetTransform(), *hand, handReferancePoint.Get())) return;
    grabbed = true;
    HandSnap::ReportItemGrabbed();
  }
  if (!HandSnap::IsColliderOf(other, head) || !grabbed) return;
  if (!headReferancePoint) return;
  HandSnap::SeatAtWorldPose(GetTransform(), *head, *headReferancePoint);
  UIHandler::instance->OnLevelCompleted();
  if (emoji) emoji->Slept();
}

}  // namespace game
