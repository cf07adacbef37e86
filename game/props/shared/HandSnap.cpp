#include "game/props/shared/HandSnap.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/services/Kestrum.h"

namespace game::HandSnap {

bool IsColliderOf(const engine::Collider& collider, const engine::Ref<engine::Transform>& bone) {
  const engine::Transform* t = bone.Get();
  return t && &collider.GetTransform() == t;
}

void SnapLocalPose(engine::Transform& item, engine::Transform& hand, const engine::Transform& marker) {
  item.SetParent(&hand, true);
  item.SetLocalPosition(marker.LocalPosition());
  item.SetLocalRotation(marker.LocalRotation());
}

void TakeWorldPose(engine::Transform& item, const engine::Transform& marker) {
  item.SetPositionAndRotation(marker.Position(), marker.Rotation());
}

void SeatAtWorldPose(engine::Transform& item, engine::Transform& parent, const engine::Transform& marker) {
  TakeWorldPose(item, marker);
  item.SetParent(&parent, true);
}

void SnapWorldPose(engine::Transform& item, engine::Transform& hand, const engine::Transform& marker) {
  item.SetLocalScale(glm::vec3(1.5f));
  SeatAtWorldPose(item, hand, marker);
}

bool Snap(Kind kind, engine::Transform& item, engine::Transform& hand, const engine::Transform* marker) {
  if (!marker) {
    item.SetParent(&hand, true);
    return false;
  }
  if (kind == Kind::LocalPose) {
    SnapLocalPose(item, hand, *marker);
  } else {
    SnapWorldPose(item, hand, *marker);
  }
  return true;
}

engine::Transform* Grab(Kind kind, engine::Transform& item, const engine::Collider& other,
                        std::initializer_list<HandSlot> slots, bool& grabbed) {
  engine::Transform* taker = nullptr;
  for (const HandSlot& slot : slots) {
    // Tested per slot: the first snap sets `grabbed`, so a later slot fails.
    if (grabbed || !IsColliderOf(other, slot.hand)) continue;
    if (Snap(kind, item, *slot.hand, slot.marker.Get())) {
      grabbed = true;
      taker = slot.hand.Get();
    }
  }
  return taker;
}

void ReportItemGrabbed() {
  const int level = GameManager::instance ? GameManager::instance->currentLevelIndex + 1 : 0;
  Kestrum::Event("item_grabbed", level);
  engine::Log::Debug("item grabbed! " + std::to_string(level));
}

}  // namespace game::HandSnap
