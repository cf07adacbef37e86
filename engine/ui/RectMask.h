#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Shows the UI below its object only inside its own rectangle: images and
/// plain rectangles are cut at the edge (their texture coordinates follow),
/// text that does not fit wholly inside is left out, and presses outside the
/// rectangle do not reach the buttons below. A panel that shrinks with a
/// tween thus hides what no longer fits. Masks nest (the rectangles meet).
/// Rotated items are kept only when wholly inside.
class RectMask final : public Component {
  RAGNAP_COMPONENT(RectMask)
 public:
  void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
