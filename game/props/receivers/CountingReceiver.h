#pragma once

#include <vector>

#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class Slider;
}  // namespace engine

namespace game {

/// What the receivers that count deliveries (the jail wall counting hammer
/// hits, the pot counting meal portions, the safe counting bills) share: the
/// bar that shows the count, and a record of the items already counted, so
/// that a portion bouncing out of the pot and back in, or a bill touching the
/// safe with a second collider, is counted once.
class CountingReceiver {
 public:
  /// True the first time `item` arrives (and remembers it); false for an
  /// item counted before.
  bool FirstArrival(const engine::SceneObject& item);
  /// Items counted so far (destroyed ones included).
  int Counted() const { return counted_; }

  /// Sets the bar's maximum to `maximum` and shows `value`. A missing bar
  /// is skipped (the safe's is optional).
  static void SetUpBar(engine::Slider* bar, float maximum, float value);
  /// Shows `value` on the bar (kept within the bar's range by the bar).
  static void ShowOnBar(engine::Slider* bar, float value);

 private:
  std::vector<engine::Ref<engine::SceneObject>> arrived_;
  int counted_ = 0;
};

}  // namespace game
