#include "game/props/timed/Wife.h"

#include <charconv>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/FieldVisitor.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/input/JointController.h"
#include "game/props/shared/Countdown.h"
#include "game/props/shared/PropUi.h"
#include "game/ui/UIHandler.h"

namespace game {

namespace {
/// She stops this close to her target, local units.
constexpr float kStopDistance = 1.7f;
/// Walking speed, local units per second.
constexpr float kWalkSpeed = 2.0f;

std::string Bare(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}
}  // namespace

void Wife::Reflect(engine::FieldVisitor& v) {
  v.Visit("time", time);
  v.Visit("counterText", counterText, engine::kRequired);
  v.Visit("canvasGroup", canvasGroup);
  v.Visit("animator", animator);
  v.Visit("target", target, engine::kRequired);
  v.Visit("jointController", jointController);
}

std::string Wife::CurrentTime() const { return Countdown::Text(time); }

void Wife::Start() {
  PropUi::Show(canvasGroup.Get());
  counterText->SetText(CurrentTime());
  canvasGroup = counterText->GetSceneObject().GetComponent<engine::FadeGroup>();
  jointController = Countdown::FindDragController(GetScene());
  StartRoutine(Count());
}

engine::Routine Wife::Count() {
  return Countdown::Run(time, counterText, jointController, [this] { StartRoutine(Walk()); });
}

engine::Routine Wife::Walk() {
  if (animator) animator->SetEnabled(true);
  for (;;) {
    engine::Transform& self = GetTransform();
    const float distance = glm::distance(self.LocalPosition(), target->LocalPosition());
    if (!(distance > kStopDistance)) break;
    engine::Log::Debug(Bare(distance));
    self.SetLocalPosition(self.LocalPosition() + self.Forward() * kWalkSpeed * GetScene().GetTime().deltaTime);
    co_await engine::EndOfFrame{};
  }
  if (animator) animator->SetTrigger("Stop");
  UIHandler::instance->OnLevelFailed();
  PropUi::FadeAway(canvasGroup.Get());
}

}  // namespace game
