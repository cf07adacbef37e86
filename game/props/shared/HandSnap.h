#pragma once

#include <initializer_list>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class Collider;
}

namespace game {

/// How a hand-held item takes its place in the hand. Every item that the
/// character picks up by touching it (the bucket, the key, the hammer, the
/// scissors, the clothes...) goes through these, so the snap behaves the same
/// everywhere.
///
/// Hands are matched by reference: a hand (or head) reference matches a
/// collider only when the collider's own transform is exactly that bone, so a
/// collider on a child of the bone, or on another bone, never takes the item.
namespace HandSnap {

/// Which pose an item copies from its `...ReferancePoint` marker.
enum class Kind {
  /// The item goes under the hand keeping its world pose, then takes the
  /// marker's local pose (its pose relative to its own parent) as its pose
  /// relative to the hand. Markers are usually authored as children of a
  /// stand-in hand, so the local pose reads as "how the hand holds it".
  LocalPose,
  /// The item is scaled to 1.5 (relative to its parent at that moment), moved
  /// to the marker's world pose, then put under the hand keeping that pose.
  WorldPose,
};

/// A hand and the marker whose pose the item copies when that hand takes it.
struct HandSlot {
  const engine::Ref<engine::Transform>& hand;
  const engine::Ref<engine::Transform>& marker;
};

/// True when `collider`'s own transform is exactly `bone` (an unset bone
/// matches nothing).
bool IsColliderOf(const engine::Collider& collider, const engine::Ref<engine::Transform>& bone);

/// Re-parents `item` under `hand` keeping its world pose, then gives it the
/// local position and rotation that `marker` has under its own parent.
void SnapLocalPose(engine::Transform& item, engine::Transform& hand, const engine::Transform& marker);
/// Local scale 1.5, the marker's world pose, then under `hand` keeping it.
void SnapWorldPose(engine::Transform& item, engine::Transform& hand, const engine::Transform& marker);
/// The marker's world pose where the item is, its parent and scale untouched:
/// the clothing grab, which then hangs the item from the hand by a joint
/// instead of re-parenting it.
void TakeWorldPose(engine::Transform& item, const engine::Transform& marker);
/// The marker's world pose, then under `parent` keeping it (scale untouched):
/// how the glasses sit down on the head.
void SeatAtWorldPose(engine::Transform& item, engine::Transform& parent, const engine::Transform& marker);
/// One snap of either kind. An unset marker leaves the item under the hand
/// where it was and returns false (the grab is not counted).
bool Snap(Kind kind, engine::Transform& item, engine::Transform& hand, const engine::Transform* marker);

/// The grab of an item with a guard: the slots are tried in order (right hand
/// first, by convention of the callers), each only while `grabbed` is false,
/// so one collider entering takes the item at most once and an item already
/// held is never passed to the other hand. Sets `grabbed` on a snap and
/// returns the hand that took the item, or null.
engine::Transform* Grab(Kind kind, engine::Transform& item, const engine::Collider& other,
                        std::initializer_list<HandSlot> slots, bool& grabbed);

/// Sends the "item_grabbed" analytics event with the level number and writes
/// the debug line "item grabbed! <number>", as the items that report their
/// pick-up do.
void ReportItemGrabbed();

}  // namespace HandSnap
}  // namespace game
