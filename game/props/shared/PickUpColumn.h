#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class BoxCollider;
class Camera;
class Collider;
class Component;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

/// Makes a hand-held item pick-up-able where it is drawn. Under the tilted
/// camera a dragged hand floats the drag lift above where it was grabbed, so
/// with the finger on the item's drawing the hand hangs in front of the item,
/// up the finger's ray, and would miss an item-sized trigger. Before the
/// first frame this grows the item's trigger box to take in the way from the
/// item up the camera's ray through its centre to the drag anchor at each of
/// its hands' lifted height (rest height plus the lift), and the column under
/// that anchor where the held hand hangs: a hand drawn over the item touches
/// it. Put it beside the item's own component, on the object
/// with the trigger.
///
/// Once a hand has taken the item, that column would turn with the hand and
/// stick out far from what is drawn. From then on the item meets things
/// through its held reach instead: a box in world space from the item down
/// the camera's ray through it, past the floor it lay on, as wide as its
/// trigger lay (the drawing and its margin), re-aimed every frame and kept
/// upright with the camera. What the player sees the carried item cover
/// counts, wherever the drag spring lets the hand hang, and nothing drawn
/// away from it. The grown box is switched off; the reach passes what enters
/// and leaves it to the item's own components, and tells what it met that the
/// item's own trigger came, as that trigger would have.
class PickUpColumn : public engine::Behaviour {
  RAGNAP_COMPONENT(PickUpColumn)

 public:
  /// Room kept around the lifted hand's point, world units: the hand's
  /// girth and the drag spring's slack.
  static constexpr float kMargin = 0.08f;
  /// How far under the drag anchor a held hand hangs at most, world units:
  /// the spring's slack and the arm's weight on it. The column under the
  /// anchor stops there, so it does not reach down to a hand resting beside
  /// the item (which would pick it up before anyone plays).
  static constexpr float kHang = 0.45f;

  /// How far past the floor height the reach goes, as a share of the way
  /// down from the lifted hand: the hand may ride a little higher than the
  /// lift, and under the floor nothing is drawn to meet.
  static constexpr float kReachSpare = 0.25f;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void LateUpdate() override;

  /// Held in one of its hands: the reach, not the grown box, is what meets.
  bool Held() const { return held_; }
  /// The held reach's box (null before Start, or with no camera or drag).
  const engine::BoxCollider* Reach() const { return reach_; }

  /// The hands that pick `item` up: the hand bones its components name
  /// (`hand`, `lHand`, `rHand`), or else every bone named "Hand" in its level
  /// (an item that takes any hand).
  static std::vector<const engine::Transform*> HandsOf(const engine::SceneObject& item);
  /// Where a hand held `lift` above `handY` floats while the finger is on the
  /// drawing of `point`: the finger's ray through the point at that height.
  static glm::vec3 LiftedHandOver(const engine::Camera& camera, glm::vec3 point, float handY, float lift);
  /// Grows `box` (a collider on `t`'s object) to take in, for each of
  /// `hands` and each world point of `drawnAt`, the way from the point up the
  /// finger's ray to the drag anchor `lift` above the hand, and the column
  /// under that anchor as far as a held hand hangs.
  static void GrowToLiftedHands(engine::BoxCollider& box, const engine::Transform& t,
                                const std::vector<glm::vec3>& drawnAt,
                                const std::vector<const engine::Transform*>& hands, const engine::Camera& camera,
                                float lift);
  /// The world pose and size of a box that covers, for an item drawn at
  /// `point` and `width` wide, the way down the finger's ray from just in
  /// front of it to `length` past it, upright with the camera.
  static void AimAlongRay(const engine::Camera& camera, glm::vec3 point, float width, float length,
                          glm::vec3& centre, glm::quat& rotation);

 private:
  void TakeHeld();
  void AimReach();

  engine::BoxCollider* box_ = nullptr;
  engine::BoxCollider* reach_ = nullptr;
  engine::Ref<engine::Camera> camera_;
  /// Compared only, never followed: which parents are this item's hands.
  std::vector<const engine::Transform*> hands_;
  float width_ = 0.0f;
  float length_ = 0.0f;
  bool held_ = false;
};

/// The held reach's own component: passes what enters and leaves its box to
/// the held item's components, as their own trigger would, and tells what
/// it met that the item's own trigger came.
class HeldReach : public engine::Behaviour {
  RAGNAP_COMPONENT(HeldReach)

 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  friend class PickUpColumn;
  void Pass(engine::Collider& other, bool enter);

  /// The item's own trigger (switched off while held): what the other side is told met it.
  engine::Collider* own_ = nullptr;
  /// The item's components, taken once: things enter while the hand is
  /// being dragged, when a frame must not allocate.
  std::vector<engine::Component*> item_;
};

}  // namespace game
