#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine {
class BoxCollider;
class Collider;
class Component;
}  // namespace engine

namespace game {

/// Makes a prop that is silenced by a touch touchable where it is drawn.
/// Under the tilted camera a dragged hand floats the drag lift above where it
/// was grabbed, so with the finger on the prop's drawing the hand hangs in
/// front of the prop and never meets its solid collider. Put this on a child
/// of the prop, on the layer the drag ray skips, with a trigger box that
/// covers the prop's drawing: before the first frame the box grows up the
/// finger's ray from each of its corners to the lifted hand (as a held item's
/// pick-up column does), and every body entering it is passed to the prop's
/// components as a first touch, so the prop's own rule decides what counts.
class TouchColumn : public engine::Behaviour {
  RAGNAP_COMPONENT(TouchColumn)

 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::BoxCollider* box_ = nullptr;
  /// The prop's components, taken once: a touch arrives while the hand is
  /// being dragged, when a frame must not allocate.
  std::vector<engine::Component*> prop_;
};

}  // namespace game
