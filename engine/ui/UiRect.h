#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// A layout rectangle inside its parent's rectangle (the nearest ancestor
/// with a UiRect, or the canvas). Canvas pixels, origin top left, y down.
///
///   anchors:  anchorMin/anchorMax are fractions of the parent rectangle,
///             (0,0) its top-left corner, (1,1) its bottom-right;
///   size:     (anchorMax - anchorMin) * parent size + sizeDelta;
///   position: the pivot point sits at anchoredPosition from the anchor
///             reference point lerp(anchorMin, anchorMax, pivot);
///   pivot:    fraction of the own rectangle, (0.5,0.5) its centre; the
///             object's local Z rotation and X/Y scale act about it.
///
/// Objects below a canvas without a UiRect take their parent's rectangle.
class UiRect final : public Component {
  RAGNAP_COMPONENT(UiRect)
 public:
  void Reflect(FieldVisitor& visitor) override;

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  /// Canvas pixels, y down.
  glm::vec2 anchoredPosition{0.0f};
  /// Canvas pixels added to the anchored extent; the size when both anchors meet.
  glm::vec2 sizeDelta{100.0f, 100.0f};

  const glm::vec2& SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(glm::vec2 size) { sizeDelta = size; }
  const glm::vec2& AnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(glm::vec2 position) { anchoredPosition = position; }

  /// This rectangle inside `parentRect` (x, y, w, h), both in the same pixels.
  glm::vec4 RectIn(const glm::vec4& parentRect) const;
  /// (x, y, w, h) in canvas pixels, before any rotation or scale of this
  /// object and its ancestors. Computed from the chain on every call. Without
  /// a canvas above, the parent rectangle is (0, 0, 0, 0).
  glm::vec4 Rect() const;
};

}  // namespace engine
