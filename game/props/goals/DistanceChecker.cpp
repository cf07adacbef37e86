#include "game/props/goals/DistanceChecker.h"

#include <glm/geometric.hpp>

#include "engine/content/FieldVisitor.h"
#include "game/character/Emoji.h"
#include "game/ui/UIHandler.h"

namespace game {

void DistanceChecker::Reflect(engine::FieldVisitor& v) {
  v.Visit("obj1", obj1, engine::kRequired);
  v.Visit("obj2", obj2, engine::kRequired);
  v.Visit("distanceLimit", distanceLimit);
  v.Visit("emoji", emoji, engine::kRequired);
  v.Visit("distance", distance);
  v.Visit("completed", completed);
}

void DistanceChecker::Update() {
  if (completed) return;
  distance = glm::distance(obj1->Position(), obj2->Position());
  if (distance >= distanceLimit) {
    completed = true;
    UIHandler::instance->OnLevelCompleted();
    emoji->Slept();
  }
}

}  // namespace game
