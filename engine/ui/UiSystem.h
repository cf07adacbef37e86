#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/scene/SceneSystem.h"

namespace engine {

class Button;
class Canvas;
class Scene;
class SceneObject;
class Slider;
struct UiDrawList;

/// Lays out and draws every active canvas, and sends pointer presses to
/// buttons. Registers itself with the scene; unregisters when destroyed.
///
/// Timing, each frame, in its Render hook (after LateUpdate, before OnGui):
///  1. if the pointer went down this frame, the topmost raycast target under
///     it (an Image with raycastTarget, or a Button's own rectangle, in a
///     screen-space canvas, all of whose fade groups block raycasts) takes
///     the press: the nearest Button on it or above it (inside its canvas) is
///     clicked if it is interactable; otherwise the press is absorbed. The
///     press is not consumed: game code reading Input sees it as well (it
///     already has, in Update). World-space canvases take no presses.
///  2. sliders write their fill rectangles;
///  3. the draw list is cleared and refilled back to front: world-space
///     canvases, then screen-space ones, each group by sortingOrder (ties in
///     scene order), each canvas in tree order (parents before children,
///     components in order on an object). Items whose final alpha is 0 are
///     left out. The list is refilled only when something it is made from
///     changed since it was last filled (a fingerprint of every value the
///     fill reads: canvases, activity, layout, fades, images, labels, the
///     screen size); a steady UI keeps last frame's list.
/// Screen-space items use the canvas' pixels scaled into the list's
/// referenceSize (the first screen canvas's size; see Canvas); world-space
/// items use their canvas' own pixels and canvasToWorld.
class UiSystem final : public SceneSystem {
 public:
  /// `drawList` may be null (tests that only need layout and clicks).
  UiSystem(Scene& scene, UiDrawList* drawList);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void Render() override;
  /// Where Render draws; null: layout and clicks only (headless, where
  /// nothing would show the list).
  void SetDrawList(UiDrawList* drawList) {
    drawList_ = drawList;
    listValid_ = false;
  }
  /// How many times Render has refilled its draw list (a steady UI: none;
  /// one that keeps changing: every frame, with a fingerprint only now and then).
  size_t DrawListBuilds() const { return drawListBuilds_; }
  void OnComponentAdded(Component& component) override;
  void OnComponentDestroyed(Component& component) override;

  /// The UI system registered with `scene`, or null.
  static UiSystem* Find(const Scene& scene);

  /// Clicks the Button on `buttonObject` as a press would, if it is
  /// interactable (the headless runner's click). Returns whether it ran.
  bool Click(SceneObject& buttonObject);
  /// Window pixels (x, y, w, h) of the object's UI rectangle (its bounding
  /// box when rotated); empty when it is not under an active screen-space canvas.
  std::optional<glm::vec4> ScreenRect(const SceneObject& object) const;
  /// Canvas pixels to window pixels for the canvas above `object` (screen space).
  std::optional<glm::vec2> CanvasToWindow(const SceneObject& object, glm::vec2 canvasPoint) const;

  /// Fills `list` from the current scene without handling input (Render does both).
  void BuildDrawList(UiDrawList& list) const;
  /// The object whose Button a press at `windowPoint` would reach, or null.
  Button* ButtonAt(glm::vec2 windowPoint) const;

 private:
  /// The live canvases of active objects, in draw order (refilled per call).
  const std::vector<Canvas*>& SortedCanvases() const;
  /// A fingerprint of everything BuildDrawList reads: equal fingerprints
  /// give the same list.
  uint64_t DrawListInputs() const;
  /// Whether `a` comes before `b` in a depth-first walk of the scene.
  bool InTreeOrder(const SceneObject& a, const SceneObject& b) const;

  Scene& scene_;
  UiDrawList* drawList_;
  // What the draw list was last filled from (valid once filled).
  uint64_t listInputs_ = 0;
  bool listValid_ = false;
  size_t drawListBuilds_ = 0;
  // Changed frames in a row; frames left to refill without a fingerprint.
  static constexpr int kChangedFramesBeforeBackOff = 3;
  static constexpr int kUnlookedFrames = 30;
  int changedFrames_ = 0;
  int unlookedFrames_ = 0;
  // Kept as components come and go, in creation order.
  std::vector<Canvas*> canvases_;
  std::vector<Slider*> sliders_;
  // Reused every frame, so laying out and drawing allocates nothing.
  mutable std::vector<Canvas*> sorted_;
  mutable std::vector<const SceneObject*> chainA_, chainB_;
};

}  // namespace engine
