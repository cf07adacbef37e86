#include "game/props/held/Key.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/character/Emoji.h"
#include "game/props/shared/HandSnap.h"
#include "game/ui/UIHandler.h"

namespace game {

void Key::Reflect(engine::FieldVisitor& v) {
  v.Visit("hand", hand);
  v.Visit("emoji", emoji);
  v.Visit("referancePoint", referancePoint);
  v.Visit("fixedJoint", fixedJoint);
}

void Key::OnTriggerEnter(engine::Collider& other) {
  if (HandSnap::IsColliderOf(other, hand)) {
    if (!HandSnap::Snap(HandSnap::Kind::LocalPose, GetTransform(), *hand, referancePoint.Get())) return;
    grabbed = true;
  }
  if (other.GetSceneObject().Name() != "Handcuff" || !grabbed) return;
  // Ref reads empty once the joint is gone (broken, or removed by an earlier visit).
  if (fixedJoint && !fixedJoint->IsDestroyed()) GetScene().Destroy(*fixedJoint);
  if (emoji) emoji->Slept();
  UIHandler::instance->OnLevelCompleted();
}

}  // namespace game
