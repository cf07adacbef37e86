#include "game/props/doors/House.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/UIHandler.h"

namespace game {

namespace {
/// Share of the remaining swing closed per second (times the frame time).
constexpr float kEaseRate = 5.0f;
const glm::vec3 kClosedEuler{0.0f, -90.0f, 0.0f};
}  // namespace

void House::Reflect(engine::FieldVisitor& v) {
  v.Visit("door", door, engine::kRequired);
  v.Visit("closeSpeed", closeSpeed);
}

void House::OnTriggerEnter(engine::Collider& other) {
  if (other.GetSceneObject().Name() == "key") StartRoutine(CloseTheDoor());
}

engine::Routine House::CloseTheDoor() {
  UIHandler::instance->OnLevelCompleted();
  const glm::quat closed = engine::EulerToQuat(kClosedEuler);
  for (;;) {
    const float factor = std::min(kEaseRate * GetScene().GetTime().deltaTime, 1.0f);
    glm::quat from = door->LocalRotation();
    // The short way round: q and -q are the same rotation.
    if (glm::dot(from, closed) < 0.0f) from = -from;
    door->SetLocalRotation(glm::normalize(from * (1.0f - factor) + closed * factor));
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
