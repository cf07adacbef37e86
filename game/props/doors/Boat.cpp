#include "game/props/doors/Boat.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "game/props/goals/TriggerDetector.h"

namespace game {

namespace {
/// Where the lowering ends, local Y.
constexpr float kLowestY = -2.32f;
constexpr float kWaitSeconds = 0.5f;
}  // namespace

void Boat::Reflect(engine::FieldVisitor& v) {
  v.Visit("triggerDetector", triggerDetector, engine::kRequired);
  v.Visit("moving", moving);
  v.Visit("moveSpeed", moveSpeed);
}

void Boat::Update() {
  if (triggerDetector->isCompleted() && !moving) StartRoutine(MoveDown());
}

engine::Routine Boat::MoveDown() {
  moving = true;
  co_await engine::WaitSeconds{kWaitSeconds};
  engine::Transform& boat = GetTransform();
  while (boat.LocalPosition().y > kLowestY) {
    glm::vec3 p = boat.LocalPosition();
    p.y -= moveSpeed * GetScene().GetTime().deltaTime;
    boat.SetLocalPosition(p);
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
