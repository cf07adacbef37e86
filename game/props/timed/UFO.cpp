#include "game/props/timed/UFO.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/input/JointController.h"
#include "game/props/shared/Countdown.h"
#include "game/props/shared/PropUi.h"
#include "game/props/shared/SteadyMotion.h"
#include "game/ui/UIHandler.h"

namespace game {

namespace {
/// Up and away to the left, units per physics-step second.
const glm::vec3 kLift{-1.0f, 3.0f, 0.0f};
}  // namespace

void UFO::Reflect(engine::FieldVisitor& v) {
  v.Visit("time", time);
  v.Visit("counterText", counterText, engine::kRequired);
  v.Visit("canvasGroup", canvasGroup);
  v.Visit("hips", hips, engine::kRequired);
  v.Visit("jointController", jointController);
}

std::string UFO::CurrentTime() const { return Countdown::Text(time); }

void UFO::Start() {
  PropUi::Show(canvasGroup.Get());
  counterText->SetText(CurrentTime());
  jointController = Countdown::FindDragController(GetScene());
  StartRoutine(Count());
}

engine::Routine UFO::Count() {
  return Countdown::Run(time, counterText, jointController, [this] {
    PropUi::FadeAway(canvasGroup.Get());
    UIHandler::instance->OnLevelFailed();
    StartRoutine(Raise());
  });
}

engine::Routine UFO::Raise() {
  hips->SetUseGravity(false);
  hips->SetKinematic(true);
  if (engine::Transform* parent = GetTransform().Parent()) parent->SetPosition(hips->GetTransform().Position());
  for (;;) {
    SteadyMotion::Shift(*hips, kLift);
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
