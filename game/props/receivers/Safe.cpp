#include "game/props/receivers/Safe.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/character/Emoji.h"
#include "game/props/shared/HandSnap.h"
#include "game/props/receivers/Money.h"
#include "game/ui/UIHandler.h"

namespace game {

namespace {
/// Below this many degrees from shut the door is shut: blending by a fraction
/// of the remaining angle each frame never reaches zero in floating point.
constexpr float kShutDegrees = 0.01f;

/// A normalised linear blend of two rotations, the shorter way round; `t` in 0..1.
glm::quat Blend(glm::quat from, glm::quat to, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(from * (1.0f - t) + to * t);
}
}  // namespace

void Safe::Reflect(engine::FieldVisitor& v) {
  v.Visit("moneyPositions", moneyPositions);
  v.Visit("index", index);
  v.Visit("emoji", emoji);
  v.Visit("slider", slider);
  v.Visit("door", door);
  v.Visit("closeSpeed", closeSpeed);
}

void Safe::Start() { CountingReceiver::SetUpBar(slider.Get(), static_cast<float>(Capacity()), 0.0f); }

void Safe::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& bill = other.GetSceneObject();
  if (bill.CompareTag("Money")) {
    // A bill with a second collider touches again after its first is gone:
    // it was counted already.
    if (index >= 0 && index < Capacity() && moneyPositions[index] && received_.FirstArrival(bill)) {
      if (Money* holder = bill.GetComponentInParent<Money>()) holder->grabbed = false;
      HandSnap::SnapLocalPose(bill.GetTransform(), GetTransform(), *moneyPositions[index]);
      if (auto* first = bill.GetComponent<engine::Collider>()) GetScene().Destroy(*first);
      index += 1;
    }
    CountingReceiver::ShowOnBar(slider.Get(), static_cast<float>(index));
  }
  if (index >= Capacity()) StartRoutine(CloseTheDoor());
}

engine::Routine Safe::CloseTheDoor() {
  UIHandler::instance->OnLevelCompleted();
  if (emoji) emoji->Slept();
  for (;;) {
    if (!door) co_return;
    const float angle = door->LocalEulerAngles().y;
    const float fromShut = glm::degrees(glm::angle(door->LocalRotation()));
    if (angle > 0.0f && fromShut > kShutDegrees) {
      const float dt = GetScene().GetTime().deltaTime;
      door->SetLocalRotation(Blend(door->LocalRotation(), glm::quat(1, 0, 0, 0), 5.0f * dt));
      co_await engine::EndOfFrame{};
    } else {
      door->SetLocalEulerAngles(glm::vec3(0.0f));
      co_return;
    }
  }
}

}  // namespace game
