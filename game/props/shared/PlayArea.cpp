#include "game/props/shared/PlayArea.h"

#include <cmath>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

void PlayArea::Reflect(engine::FieldVisitor& v) {
  v.Visit("center", center);
  v.Visit("size", size);
}

// The newest area wins: a level prepared while the previous one still waits
// for its end-of-frame destruction already owns the scene.
void PlayArea::Awake() { current_ = this; }

void PlayArea::OnDestroy() {
  if (current_ == this) current_ = nullptr;
}

bool PlayArea::AllowsMove(const engine::Component& component, const glm::vec3& point, const glm::vec3& velocity) {
  const PlayArea* area = current_.Get();
  if (!area || !area->GetSceneObject().ActiveInHierarchy() || &area->GetScene() != &component.GetScene()) return true;
  const glm::vec3 offset = point - (area->GetTransform().Position() + area->center);
  const glm::vec3 half = area->size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    const bool outside = std::abs(offset[axis]) > half[axis];
    if (outside && offset[axis] * velocity[axis] > 0.0f) return false;
  }
  return true;
}

}  // namespace game
