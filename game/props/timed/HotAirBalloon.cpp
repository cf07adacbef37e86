#include "game/props/timed/HotAirBalloon.h"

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
/// Straight up, units per physics-step second.
const glm::vec3 kRise{0.0f, 1.0f, 0.0f};
}  // namespace

void HotAirBalloon::Reflect(engine::FieldVisitor& v) {
  v.Visit("time", time);
  v.Visit("counterText", counterText);
  v.Visit("canvasGroup", canvasGroup);
  v.Visit("balloon", balloon, engine::kRequired);
  v.Visit("jointController", jointController);
  v.Visit("rising", rising);
}

std::string HotAirBalloon::CurrentTime() const { return Countdown::Text(time); }

void HotAirBalloon::Start() {
  jointController = Countdown::FindDragController(GetScene());
  if (!counterText) return;
  PropUi::Show(canvasGroup.Get());
  counterText->SetText(CurrentTime());
  StartRoutine(Count());
}

engine::Routine HotAirBalloon::Count() {
  return Countdown::Run(time, counterText, jointController, [this] {
    PropUi::FadeAway(canvasGroup.Get());
    UIHandler::instance->OnLevelFailed();
    StartRoutine(Raise());
  });
}

engine::Routine HotAirBalloon::Raise() {
  if (rising) co_return;
  rising = true;
  balloon->SetUseGravity(false);
  balloon->SetKinematic(true);
  if (engine::Transform* parent = GetTransform().Parent()) parent->SetPosition(balloon->GetTransform().Position());
  for (;;) {
    SteadyMotion::Shift(*balloon, kRise);
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
