/*
 * Computes where a UI object lies on its canvas. A UiNode pairs a rectangle, laid out as if
 * nothing were rotated or scaled, with a matrix that carries those effects into canvas pixels.
 * Root makes the first node, Child derives each next one from its parent, and Resolve chains them
 * from the canvas down to one object.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Takes and returns x, y, width, height. All four corners are needed because rotation can make any
// of them the extreme: a 100x50 rectangle turned by 90 degrees has 50x100 bounds.
glm::vec4 UiNode::CanvasBounds(const glm::vec4& r) const {
  const glm::vec2 corners[4] = {ToCanvas({r.x, r.y}), ToCanvas({r.x + r.z, r.y}), ToCanvas({r.x, r.y + r.w}),
                                ToCanvas({r.x + r.z, r.y + r.w})};
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const glm::vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo, hi - lo};
}

UiNode UiLayout::Root(const Canvas& canvas) {
  UiNode node;
  node.rect = glm::vec4(0.0f, 0.0f, canvas.Size());
  return node;
}

UiNode UiLayout::Child(const UiNode& parent, const SceneObject& object) {
  const UiRect* rect = object.GetComponent<UiRect>();
  // An object without a UiRect is transparent to layout: its children use the parent's node, and
  // its own rotation and scale are ignored.
  if (!rect) return parent;
  UiNode node;
  node.rect = rect->RectIn(parent.rect);
  node.toCanvas = parent.toCanvas;
  const Transform& t = object.GetTransform();
  const glm::quat& q = t.LocalRotation();
  const glm::vec2 scale(t.LocalScale());
  // w is the cosine of half the angle, and q and -q are the same rotation, hence abs. Turns below
  // about 0.05 degrees count as none.
  const bool rotated = std::abs(q.w) < 1.0f - 1e-7f;
  if (!rotated && scale == glm::vec2(1.0f)) return node;

  // Rotation about the pivot: local Euler Z is counter-clockwise seen from the
  // front (+Z, y up); in the canvas' y-down pixels that is a negative angle.
  const glm::vec2 pivot = glm::vec2(node.rect.x, node.rect.y) + rect->pivot * glm::vec2(node.rect.z, node.rect.w);
  const float radians = rotated ? -glm::radians(t.LocalEulerAngles().z) : 0.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  // Column-major: T(pivot) * R * S * T(-pivot).
  glm::mat3 local(1.0f);
  local[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  local[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  // Choosing pivot minus its transformed position keeps the pivot in place: with scale 2 and pivot
  // (50, 20), moved is (100, 40), the offset is (-50, -20), and the pivot maps to itself.
  const glm::vec2 moved = glm::vec2(local * glm::vec3(pivot, 0.0f));
  local[2] = glm::vec3(pivot - moved, 1.0f);
  // The object's own transform applies first and the ancestors' after it; swapping the factors
  // would turn it about the wrong point.
  node.toCanvas = parent.toCanvas * local;
  return node;
}

Canvas* UiLayout::CanvasOf(const SceneObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (Canvas* canvas = t->GetSceneObject().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

std::optional<UiNode> UiLayout::Resolve(const SceneObject& object, Canvas** canvasOut) {
  Canvas* canvas = CanvasOf(object);
  if (canvasOut) *canvasOut = canvas;
  if (!canvas) return std::nullopt;
  std::vector<const SceneObject*> chain;
  // CanvasOf found the canvas on this same parent chain, so the walk must reach it. The canvas'
  // object is left out, as Root stands for it; resolving that object itself returns the root node.
  for (const Transform* t = &object.GetTransform(); &t->GetSceneObject() != &canvas->GetSceneObject();
       t = t->Parent()) {
    chain.push_back(&t->GetSceneObject());
  }
  UiNode node = Root(*canvas);
  // The chain was gathered from the object upwards, so it is read backwards to lay out parents
  // before children.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) node = Child(node, **it);
  return node;
}

}  // namespace engine
