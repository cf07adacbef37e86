#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Behaviour.h"

namespace engine {
class BoxCollider;
class Camera;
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

  void Start() override;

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
};

}  // namespace game
