#include "game/props/held/Pizza.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/character/Emoji.h"
#include "game/props/shared/HandSnap.h"
#include "game/ui/UIHandler.h"

namespace game {

void Pizza::Reflect(engine::FieldVisitor& v) {
  v.Visit("head", head);
  v.Visit("rHand", rHand);
  v.Visit("rHandReferancePoint", rHandReferancePoint);
  v.Visit("lHand", lHand);
  v.Visit("lHandReferancePoint", lHandReferancePoint);
  v.Visit("emoji", emoji);
}

void Pizza::OnTriggerEnter(engine::Collider& other) {
  // One test guards both hands: once either has the pizza, neither snaps it.
  if (!grabbed) {
    for (const HandSnap::HandSlot slot : {HandSnap::HandSlot{rHand, rHandReferancePoint},
                                          HandSnap::HandSlot{lHand, lHandReferancePoint}}) {
      if (!HandSnap::IsColliderOf(other, slot.hand)) continue;
      if (!HandSnap::Snap(HandSnap::Kind::WorldPose, GetTransform(), *slot.hand, slot.marker.Get())) return;
      grabbed = true;
    }
  }
  if (!HandSnap::IsColliderOf(other, head) || !grabbed) return;
  UIHandler::instance->OnLevelCompleted();
  if (emoji) emoji->Slept();
  GetScene().Destroy(GetSceneObject());
}

}  // namespace game
