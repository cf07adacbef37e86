/*
 * Computes a UI rectangle from anchors, pivot and offsets, walking the scene chain through
 * UiLayout when no parent rectangle is given.
 */
#include "engine/ui/UiRect.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void UiRect::Reflect(FieldVisitor& visitor) {
  visitor.Visit("anchorMin", anchorMin);
  visitor.Visit("anchorMax", anchorMax);
  visitor.Visit("pivot", pivot);
  visitor.Visit("anchoredPosition", anchoredPosition);
  visitor.Visit("sizeDelta", sizeDelta);
}

// Example: parent (0, 0, 200, 100), anchors (0, 0) and (1, 1), pivot 0.5, no offset, sizeDelta
// (-20, -20) give size (180, 80), pivot point (100, 50), corner (10, 10).
glm::vec4 UiRect::RectIn(const glm::vec4& parentRect) const {
  const glm::vec2 origin(parentRect.x, parentRect.y);
  const glm::vec2 parentSize(parentRect.z, parentRect.w);
  const glm::vec2 lo = origin + anchorMin * parentSize;
  const glm::vec2 hi = origin + anchorMax * parentSize;
  const glm::vec2 size = hi - lo + sizeDelta;
  const glm::vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
  const glm::vec2 corner = pivotPoint - pivot * size;
  return {corner, size};
}

glm::vec4 UiRect::Rect() const {
  if (auto node = UiLayout::Resolve(GetSceneObject())) return node->rect;
  return RectIn(glm::vec4(0.0f));
}

}  // namespace engine
