#include "game/props/timed/Car.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/TextLabel.h"
#include "game/input/JointController.h"
#include "game/props/shared/Countdown.h"
#include "game/props/shared/PropUi.h"
#include "game/props/shared/SteadyMotion.h"
#include "game/ui/UIHandler.h"

namespace game {

void Car::Reflect(engine::FieldVisitor& v) {
  v.Visit("time", time);
  v.Visit("counterText", counterText, engine::kRequired);
  v.Visit("canvasGroup", canvasGroup);
  v.Visit("speed", speed);
  v.Visit("collider", collider);
  v.Visit("jointController", jointController);
  v.Visit("rb", rb);
}

std::string Car::CurrentTime() const { return Countdown::Text(time); }

// Its motion drives its own body; taken at Start, so a level must carry it.
void Car::UnmetNeeds(std::vector<std::string>& unmet) const {
  engine::NeedComponent<engine::RigidBody>(GetSceneObject(), "a RigidBody to drive", unmet);
}

void Car::Start() {
  rb = GetSceneObject().GetComponent<engine::RigidBody>();
  PropUi::Show(canvasGroup.Get());
  counterText->SetText(CurrentTime());
  jointController = Countdown::FindDragController(GetScene());
  StartRoutine(Count());
}

engine::Routine Car::Count() {
  return Countdown::Run(time, counterText, jointController, [this] {
    PropUi::FadeAway(canvasGroup.Get());
    StartRoutine(Move());
  });
}

engine::Routine Car::Move() {
  if (collider) collider->SetActive(false);
  for (;;) {
    SteadyMotion::Drive(*rb, SteadyMotion::Leftward(*rb, speed));
    co_await engine::EndOfFrame{};
  }
}

void Car::OnContactEnter(const engine::Contact& contact) {
  if (contact.otherObject && contact.otherObject->CompareTag("Bone")) UIHandler::instance->OnLevelFailed();
}

}  // namespace game
