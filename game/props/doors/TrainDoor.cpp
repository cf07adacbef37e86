#include "game/props/doors/TrainDoor.h"

#include <glm/geometric.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "game/props/shared/Glide.h"
#include "game/props/goals/TriggerDetector.h"

namespace game {

void TrainDoor::Reflect(engine::FieldVisitor& v) {
  v.Visit("targetPosition", targetPosition);
  v.Visit("time", time);
  v.Visit("stopDistance", stopDistance);
  v.Visit("triggerDetector", triggerDetector, engine::kRequired);
  v.Visit("closed", closed);
}

void TrainDoor::Update() {
  if (!closed && triggerDetector->isCompleted()) {
    closed = true;
    StartRoutine(Close());
  }
}

engine::Routine TrainDoor::Close() {
  engine::Transform& door = GetTransform();
  Glide glide{door.LocalPosition(), targetPosition};
  while (glm::distance(door.LocalPosition(), targetPosition) > stopDistance) {
    glide.Step(door, GetScene().GetTime().deltaTime, time);
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
