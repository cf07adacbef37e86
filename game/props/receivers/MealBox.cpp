#include "game/props/receivers/MealBox.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/props/shared/HandSnap.h"
#include "game/props/receivers/Pot.h"
#include "game/props/shared/RuntimeCopies.h"

namespace game {

void MealBox::Reflect(engine::FieldVisitor& v) {
  v.Visit("lHand", lHand);
  v.Visit("lHandReferancePoint", lHandReferancePoint);
  v.Visit("rHand", rHand);
  v.Visit("rHandReferancePoint", rHandReferancePoint);
  v.Visit("pot", pot);
  v.Visit("referancePoint", referancePoint);
  v.Visit("mealPrefab", mealPrefab);
}

void MealBox::Start() { ready = true; }

void MealBox::OnTriggerEnter(engine::Collider& other) {
  HandSnap::Grab(HandSnap::Kind::LocalPose, GetTransform(), other,
                 {{rHand, rHandReferancePoint}, {lHand, lHandReferancePoint}}, grabbed);
  if (!other.GetSceneObject().CompareTag("DropZone") || !grabbed) return;
  drop = true;
  if (!ready) return;
  ready = false;
  StartRoutine(Drop());
}

void MealBox::OnTriggerExit(engine::Collider& other) {
  if (!other.GetSceneObject().CompareTag("DropZone")) return;
  drop = false;
  ready = true;
}

engine::Routine MealBox::Drop() {
  // The count is read before each release but falls only when a portion
  // lands, so portions on their way are not counted yet.
  while (drop && grabbed && pot && pot->amount > 0) {
    if (!mealPrefab || !referancePoint) co_return;
    RuntimeCopies::CopyInside(*mealPrefab, referancePoint->Position(), pot->GetTransform());
    co_await engine::WaitSeconds{0.1f};
  }
}

}  // namespace game
