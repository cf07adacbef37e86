#include "game/input/RaiseHelper.h"

#include <glm/geometric.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Scene.h"
#include "game/character/Emoji.h"
#include "game/input/JointController.h"

namespace game {
namespace {

// World units: closer than this, the lift starts climbing.
constexpr float kRiseDistance = 2.0f;
// The lift every release drops back to (the level preparation's value).
constexpr float kRestingLift = 0.6f;

}  // namespace

void RaiseHelper::Reflect(engine::FieldVisitor& v) {
  v.Visit("hand", hand);
  v.Visit("target", target);
  v.Visit("distance", distance);
  v.Visit("height", height);
}

JointController* RaiseHelper::Controller() const { return jointController.Get(); }

void RaiseHelper::Start() { jointController = GetScene().FindObjectOfType<JointController>(); }

void RaiseHelper::Update() {
  // Content is expected to set both; a missing one leaves the lift alone.
  if (!hand || !target) return;
  distance = glm::distance(hand->Position(), target->Position());
  if (distance < kRiseDistance && !rising) {
    rising = true;
    StartRoutine(ChangeHeight());
  }
  if (GetScene().GetInput().GetPointerUp()) {
    rising = false;
    if (jointController) jointController->height = kRestingLift;
  }
}

engine::Routine RaiseHelper::ChangeHeight() {
  // Climbs 1 unit per second of frame time; the last step may overshoot by one frame's worth.
  while (jointController && jointController->height < height) {
    jointController->height += GetScene().GetTime().deltaTime;
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
