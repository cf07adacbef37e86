#include "engine/ui/Canvas.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Canvas::Reflect(FieldVisitor& visitor) {
  visitor.Visit("renderMode", renderMode, {"ScreenSpace", "WorldSpace"});
  visitor.Visit("referenceResolution", referenceResolution);
  visitor.Visit("sortingOrder", sortingOrder);
  visitor.Visit("pixelsPerUnit", pixelsPerUnit);
  visitor.Visit("overScene", overScene);
}

namespace {
// A zero or negative reference (a content slip) would divide by zero.
glm::vec2 SafeReference(glm::vec2 reference) {
  return {reference.x > 0.0f ? reference.x : 1080.0f, reference.y > 0.0f ? reference.y : 1920.0f};
}
}  // namespace

float Canvas::ScreenScale() const {
  if (IsWorldSpace()) return 1.0f;
  const glm::vec2 screen = GetScene().GetInput().ScreenSize();
  if (screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
  const glm::vec2 reference = SafeReference(referenceResolution);
  // The smaller ratio keeps the whole reference visible: a 540x1200 window with a 1080x1920
  // reference gives min(0.5, 0.625) = 0.5, and Size() then returns 1080x2400.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

glm::vec2 Canvas::Size() const {
  if (IsWorldSpace()) {
    if (const UiRect* rect = GetSceneObject().GetComponent<UiRect>()) return rect->sizeDelta;
    return SafeReference(referenceResolution);
  }
  const glm::vec2 screen = GetScene().GetInput().ScreenSize();
  if (screen.x <= 0.0f || screen.y <= 0.0f) return SafeReference(referenceResolution);
  return screen / ScreenScale();
}

glm::mat4 Canvas::CanvasToWorld() const {
  const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  const glm::vec2 size = Size();
  glm::mat4 m = GetTransform().LocalToWorld();
  m = glm::scale(m, glm::vec3(1.0f / ppu, -1.0f / ppu, 1.0f));
  // Read the product from the right: a point is first shifted so the centre is the origin, then
  // scaled and flipped, then placed by the object. For a 200x100 canvas at 100 pixels per unit,
  // (0, 0) becomes local (-1, 0.5).
  return glm::translate(m, glm::vec3(-size * 0.5f, 0.0f));
}

}  // namespace engine
