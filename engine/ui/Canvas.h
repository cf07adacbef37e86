#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// The root of a UI tree. Everything below it that has a UiRect is laid out
/// inside the canvas' rectangle and drawn by the UiSystem.
///
/// Screen space: the canvas covers the whole window. Its size in canvas pixels
/// is the reference resolution expanded along one axis to the window's aspect
/// (scale = min(windowW / refW, windowH / refH)), so everything laid out inside
/// the reference rectangle is always visible and corner anchors hug the
/// window's corners.
///
/// World space: the canvas is a flat panel in the scene. Its size is the
/// sizeDelta of a UiRect on the canvas' own object, or the reference
/// resolution without one. The panel is centred on the object's origin in its
/// local XY plane, canvas x along +X, canvas y (down) along -Y, one world unit
/// per `pixelsPerUnit` canvas pixels. It reads correctly when seen from its -Z
/// side looking along +Z, as a camera with the same rotation sees it; a
/// LookAtConstraint keeps it turned that way toward the camera.
///
/// A canvas below another canvas is drawn on its own, as a root.
class Canvas final : public Component {
  RAGNAP_COMPONENT(Canvas)
 public:
  enum class RenderMode { ScreenSpace, WorldSpace };

  void Reflect(FieldVisitor& visitor) override;

  RenderMode renderMode = RenderMode::ScreenSpace;
  /// Canvas pixels the layout is authored in (portrait phone).
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  /// Higher draws later (on top). World-space canvases always draw before
  /// screen-space ones; ties keep scene order.
  int sortingOrder = 0;
  /// World space only: canvas pixels per world unit.
  float pixelsPerUnit = 100.0f;
  /// World space only: drawn over the scene instead of depth tested against
  /// it, so nothing in the room hides it (a character's reaction bubble
  /// behind a wardrobe); still placed and sized in the scene.
  bool overScene = false;

  bool IsWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
  /// Screen space: window pixels per canvas pixel (from the scene input's
  /// screen size). World space: 1.
  float ScreenScale() const;
  /// Width and height of the canvas rectangle in canvas pixels.
  glm::vec2 Size() const;
  /// World space: canvas pixels (origin top left, y down) to world.
  glm::mat4 CanvasToWorld() const;
};

}  // namespace engine
