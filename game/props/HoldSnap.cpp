/*
 * Gives an item a marker's pose, under the hand or where it is, and reports pick-ups.
 */
#include "game/props/HoldSnap.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"
#include "game/core/GameManager.h"
#include "game/services/Kestrum.h"

namespace game {

void HoldSnap::Local(engine::Transform& item, engine::Transform& hand, const engine::Transform& marker) {
  item.SetParent(&hand, true);
  // Must follow the re-parenting, or the marker's local values would count from the item's old
  // parent.
  item.SetLocalPosition(marker.LocalPosition());
  item.SetLocalRotation(marker.LocalRotation());
}

void HoldSnap::World(engine::Transform& item, const engine::Transform& marker) {
  item.SetPositionAndRotation(marker.Position(), marker.Rotation());
}

void HoldSnap::ReportItemGrabbed() {
  // Index 4 reports level 5; without a GameManager the number is 1.
  const int level = GameManager::instance ? GameManager::instance->currentLevelIndex + 1 : 1;
  Kestrum::Event("item_grabbed", level);
  engine::Log::Debug("item grabbed! " + std::to_string(level));
}

}  // namespace game
