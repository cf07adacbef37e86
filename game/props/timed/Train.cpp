#include "game/props/timed/Train.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/input/JointController.h"
#include "game/props/shared/Countdown.h"
#include "game/props/shared/PropUi.h"
#include "game/props/shared/SteadyMotion.h"
#include "game/ui/UIHandler.h"

namespace game {

void Train::Reflect(engine::FieldVisitor& v) {
  v.Visit("time", time);
  v.Visit("counterText", counterText, engine::kRequired);
  v.Visit("trainSpeed", trainSpeed);
  v.Visit("ready", ready);
  v.Visit("canvasGroup", canvasGroup);
  v.Visit("collider", collider);
  v.Visit("rb", rb);
  v.Visit("jointController", jointController);
}

std::string Train::CurrentTime() const { return Countdown::Text(time); }

void Train::UnmetNeeds(std::vector<std::string>& unmet) const {
  engine::NeedComponent<engine::RigidBody>(GetSceneObject(), "a RigidBody to drive", unmet);
}

void Train::Start() {
  counterText->SetText(CurrentTime());
  rb = GetSceneObject().GetComponent<engine::RigidBody>();
  ready = false;
  canvasGroup = counterText->GetSceneObject().GetComponent<engine::FadeGroup>();
  PropUi::Show(canvasGroup.Get());
  jointController = Countdown::FindDragController(GetScene());
  StartRoutine(count());
}

engine::Routine Train::count() {
  return Countdown::Run(time, counterText, jointController, [this] {
    PropUi::FadeAway(canvasGroup.Get());
    if (collider) collider->SetActive(false);
    ready = true;
  });
}

void Train::Update() {
  if (ready) SteadyMotion::Drive(*rb, SteadyMotion::Leftward(*rb, trainSpeed));
}

void Train::OnContactEnter(const engine::Contact& contact) {
  if (contact.otherObject && contact.otherObject->CompareTag("Bone")) UIHandler::instance->OnLevelFailed();
}

}  // namespace game
