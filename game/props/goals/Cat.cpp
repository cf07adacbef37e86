#include "game/props/goals/Cat.h"

#include <glm/geometric.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/UIHandler.h"

namespace game {

namespace {
constexpr float kFirstCheckSeconds = 1.0f;
constexpr float kCheckIntervalSeconds = 0.3f;
}  // namespace

void Cat::Reflect(engine::FieldVisitor& v) {
  v.Visit("target", target, engine::kRequired);
  v.Visit("rootBone", rootBone, engine::kRequired);
  v.Visit("distanceLimit", distanceLimit);
  v.Visit("completed", completed);
}

void Cat::Start() {
  for (engine::RigidBody* body : target->GetSceneObject().GetComponentsInChildren<engine::RigidBody>()) {
    boneList.emplace_back(body);
  }
  StartRoutine(Check());
}

engine::Routine Cat::Check() {
  co_await engine::WaitSeconds{kFirstCheckSeconds};
  for (;;) {
    completed = true;
    const glm::vec3 reference = rootBone->Position();
    for (const auto& body : boneList) {
      // Every body is measured; a destroyed one no longer keeps the goal open.
      if (body && glm::distance(body->Position(), reference) < distanceLimit) completed = false;
    }
    if (completed) UIHandler::instance->OnLevelCompleted();
    co_await engine::WaitSeconds{kCheckIntervalSeconds};
  }
}

}  // namespace game
