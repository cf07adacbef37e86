#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {

/// How items come to rest in a hand, and the analytics line a pick-up sends.
///  - Local snap: the item becomes a child of the hand and takes, relative to
///    it, the marker's pose relative to the marker's own parent.
///  - World snap: the item takes the marker's world pose where it is (the
///    clothing grab, which then hangs the item from the hand by a joint
///    instead of re-parenting it).
class HoldSnap {
 public:
  static void Local(engine::Transform& item, engine::Transform& hand, const engine::Transform& marker);
  static void World(engine::Transform& item, const engine::Transform& marker);
  /// The analytics event "item_grabbed" with the level number, and its debug line.
  static void ReportItemGrabbed();
};

}  // namespace game
