#pragma once

#include <glm/glm.hpp>
#include <optional>

namespace engine {

class Canvas;
class SceneObject;

/// One laid-out UI object: its rectangle in its own layout frame and the
/// affine map from that frame to canvas pixels (rotation and scale of the
/// object and its ancestors, about their pivots). Used by the UiSystem and
/// by UiRect::Rect; not part of the game-facing API.
struct UiNode {
  /// x, y, w, h in the node's layout frame.
  glm::vec4 rect{0.0f};
  /// Layout frame to canvas pixels (y down).
  glm::mat3 toCanvas{1.0f};

  glm::vec2 ToCanvas(glm::vec2 p) const { return glm::vec2(toCanvas * glm::vec3(p, 1.0f)); }
  /// Canvas pixels back to the layout frame.
  glm::vec2 FromCanvas(glm::vec2 p) const { return glm::vec2(glm::inverse(toCanvas) * glm::vec3(p, 1.0f)); }
  /// Axis-aligned bounds (x, y, w, h) in canvas pixels of `r` (in the layout frame).
  glm::vec4 CanvasBounds(const glm::vec4& r) const;
};

class UiLayout {
 public:
  /// The canvas itself: (0, 0, size), identity map.
  static UiNode Root(const Canvas& canvas);
  /// `object` laid out under `parent`: its UiRect and local Z rotation and
  /// X/Y scale; an object without a UiRect shares its parent's node.
  static UiNode Child(const UiNode& parent, const SceneObject& object);
  /// The canvas at or above `object` (the nearest), whatever their activity.
  static Canvas* CanvasOf(const SceneObject& object);
  /// Walks from the canvas above `object` down to it.
  static std::optional<UiNode> Resolve(const SceneObject& object, Canvas** canvasOut = nullptr);
};

}  // namespace engine
