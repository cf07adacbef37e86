#include "game/props/held/Knife.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/character/Emoji.h"
#include "game/props/shared/HandSnap.h"
#include "game/props/shared/RuntimeCopies.h"
#include "game/ui/UIHandler.h"

namespace game {

void Knife::Reflect(engine::FieldVisitor& v) {
  v.Visit("hand", hand);
  v.Visit("referancePoint", referancePoint);
  v.Visit("snoringText", snoringText);
  v.Visit("emoji", emoji);
  v.Visit("popParticle", popParticle);
  v.Visit("emji", emji);
  v.Visit("keepObject", keepObject);
}

void Knife::OnTriggerEnter(engine::Collider& other) {
  if (HandSnap::IsColliderOf(other, hand) && !grabbed) {
    if (!HandSnap::Snap(HandSnap::Kind::LocalPose, GetTransform(), *hand, referancePoint.Get())) return;
    grabbed = true;
    HandSnap::ReportItemGrabbed();
  }
  engine::SceneObject& balloon = other.GetSceneObject();
  if (balloon.Name() != "Baloon" || !grabbed) return;
  Finish();
  if (keepObject) return;
  if (!popParticle) return;
  // At the root: the burst plays on after the balloon is gone.
  RuntimeCopies::CopyEffectAtSceneRoot(GetScene(), popParticle, balloon.GetTransform().Position());
  GetScene().Destroy(balloon);
}

void Knife::Finish() {
  if (snoringText && emoji) {
    snoringText->SetActive(false);
    emoji->SetActive(true);
  }
  if (emji) emji->Slept();
  UIHandler::instance->OnLevelCompleted();
}

}  // namespace game
