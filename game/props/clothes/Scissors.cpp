#include "game/props/clothes/Scissors.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/character/Emoji.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"
#include "game/props/shared/HandSnap.h"
#include "game/ui/UIHandler.h"

namespace game {

void Scissors::Reflect(engine::FieldVisitor& v) {
  v.Visit("lHand", lHand);
  v.Visit("lHandReferancePoint", lHandReferancePoint);
  v.Visit("rHand", rHand);
  v.Visit("rHandReferancePoint", rHandReferancePoint);
  v.Visit("emoji", emoji);
  v.Visit("weight", weight);
  v.Visit("bed", bed);
  v.Visit("axisOfRotation", axisOfRotation);
  v.Visit("angleOfRotation", angleOfRotation);
  v.Visit("grabbed", grabbed);
  v.Visit("input", input);
  v.Visit("initialRotation", initialRotation);
  v.Visit("targetRotation", targetRotation);
}

void Scissors::Awake() {
  if (bed) initialRotation = bed->Rotation();
}

void Scissors::OnTriggerEnter(engine::Collider& other) {
  engine::Transform& entering = other.GetTransform();
  if (rHand == &entering && !grabbed && rHandReferancePoint) {
    HandSnap::SnapLocalPose(GetTransform(), *rHand, *rHandReferancePoint);
    grabbed = true;
    HandSnap::ReportItemGrabbed();
  }
  if (lHand == &entering && !grabbed && lHandReferancePoint) {
    HandSnap::SnapLocalPose(GetTransform(), *lHand, *lHandReferancePoint);
    grabbed = true;
    HandSnap::ReportItemGrabbed();
  }
  if (other.GetSceneObject().CompareTag("Rope") && grabbed) Finish();
}

void Scissors::Finish() {
  if (!weight) return;
  weight->SetKinematic(false);
  weight->SetUseGravity(true);
  StartRoutine(ActiveBed());
}

engine::Routine Scissors::ActiveBed() {
  // Let go of whatever the player drags: the bed is about to tip under it.
  if (GameManager::instance) {
    if (auto* joints = GameManager::instance->GetSceneObject().GetComponent<JointController>()) joints->ReleaseDrag();
  }
  co_await engine::WaitSeconds{kReportDelay};
  UIHandler::instance->OnLevelCompleted();
  if (!emoji) co_return;
  emoji->WokeUp();
  while (input < 1.0f) {
    if (!bed) co_return;
    input += kTurnPerStep * GetScene().GetTime().fixedDeltaTime;
    // The axis is normalised as a rotation needs; a zero axis turns nothing.
    const float length = glm::length(axisOfRotation);
    const glm::quat turn = length > 0.0f
                               ? glm::angleAxis(glm::radians(angleOfRotation * input), axisOfRotation / length)
                               : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    targetRotation = initialRotation * turn;
    bed->MoveRotation(targetRotation);
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
