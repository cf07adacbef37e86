#include "game/props/driving/Driver.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/scene/Transform.h"
#include "game/character/Emoji.h"
#include "game/props/driving/Steering.h"
#include "game/ui/UIHandler.h"

namespace game {

void Driver::Reflect(engine::FieldVisitor& v) {
  v.Visit("slider", slider);
  v.Visit("emoji", emoji);
  v.Visit("emojiObj", emojiObj);
  v.Visit("steering", steering);
  v.Visit("helper", helper);
}

namespace {
void CollectBodies(engine::SceneObject& object, std::vector<engine::Ref<engine::RigidBody>>& out) {
  if (!object.ActiveSelf()) return;
  for (engine::RigidBody* body : object.GetComponents<engine::RigidBody>()) out.emplace_back(body);
  for (engine::Transform* child : object.GetTransform().Children()) CollectBodies(child->GetSceneObject(), out);
}
}  // namespace

void Driver::Awake() {
  ready = false;
  bones.clear();
  if (emoji) CollectBodies(emoji->GetSceneObject(), bones);
}

void Driver::Start() { CallLater(kReadyDelay, &Driver::SetReady); }

void Driver::SetReady() { ready = true; }

void Driver::OnContactEnter(const engine::Contact& contact) {
  if (!ready || !contact.otherObject || !contact.otherObject->CompareTag("Bone")) return;
  if (!slider) return;
  slider->SetValue(slider->Value() - kBarStep);
  if (slider->Value() <= 0.0f) Finish();
}

void Driver::Finish() {
  if (steering) steering->sleeping = false;
  if (emoji) emoji->Slept();
  if (slider) slider->GetSceneObject().SetActive(false);
  if (emojiObj) emojiObj->SetActive(true);
  if (UIHandler::instance) UIHandler::instance->OnLevelCompleted();
  StartRoutine(WakeUp());
}

engine::Routine Driver::WakeUp() {
  if (helper) helper->SetActive(true);
  while (helper) {
    engine::Transform& t = helper->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + 0.25f * (kHelperRest - t.LocalPosition()));
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
