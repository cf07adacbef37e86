#include "game/props/receivers/Money.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/props/shared/HandSnap.h"
#include "game/props/receivers/MoneyInfo.h"

namespace game {

void Money::Reflect(engine::FieldVisitor& v) { v.Visit("referancePoint", referancePoint); }

void Money::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& bill = other.GetSceneObject();
  if (!bill.CompareTag("Money") || grabbed) return;
  // A "Money" collider without a MoneyInfo is not a bill.
  MoneyInfo* info = bill.GetComponent<MoneyInfo>();
  if (!info || info->grabbed) return;
  grabbed = true;
  info->grabbed = true;
  if (!referancePoint) {
    bill.GetTransform().SetParent(&GetTransform(), true);
    return;
  }
  HandSnap::SnapLocalPose(bill.GetTransform(), GetTransform(), *referancePoint);
}

}  // namespace game
