#include "game/props/timed/Flashlight.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"
#include "game/input/JointController.h"
#include "game/props/shared/Countdown.h"
#include "game/props/shared/PropUi.h"
#include "game/ui/UIHandler.h"

namespace game {

namespace {
/// The pitch step turns back beyond this, degrees per frame.
constexpr float kSweepLimit = 0.3f;
/// Change of the pitch step, degrees per frame per second.
constexpr float kSweepRate = 0.5f;
}  // namespace

void Flashlight::Reflect(engine::FieldVisitor& v) {
  v.Visit("time", time);
  v.Visit("counterText", counterText, engine::kRequired);
  v.Visit("canvasGroup", canvasGroup);
  v.Visit("target", target, engine::kRequired);
  v.Visit("jointController", jointController);
  v.Visit("searching", searching);
}

std::string Flashlight::CurrentTime() const { return Countdown::Text(time); }

void Flashlight::Start() {
  StartRoutine(Rotate());
  PropUi::Show(canvasGroup.Get());
  counterText->SetText(CurrentTime());
  jointController = Countdown::FindDragController(GetScene());
  StartRoutine(Count());
}

engine::Routine Flashlight::Count() {
  return Countdown::Run(time, counterText, jointController, [this] {
    PropUi::FadeAway(canvasGroup.Get());
    UIHandler::instance->OnLevelFailed();
    searching = false;
    engine::Transform& self = GetTransform();
    const glm::vec3 toTarget = target->Position() - self.Position();
    if (glm::dot(toTarget, toTarget) > 0.0f) {
      const glm::vec3 forward = glm::normalize(toTarget);
      // Keep world up unless the target is straight above or below.
      const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      self.SetRotation(glm::quatLookAtLH(forward, up));
    }
  });
}

engine::Routine Flashlight::Rotate() {
  float offset = 0.0f;
  float direction = 1.0f;
  for (;;) {
    if (!searching) co_return;
    if (counterText) counterText->SetText(CurrentTime());
    if (offset > kSweepLimit) {
      direction = -1.0f;
    } else if (offset < -kSweepLimit) {
      direction = 1.0f;
    }
    offset += GetScene().GetTime().deltaTime * kSweepRate * direction;
    engine::Transform& self = GetTransform();
    glm::vec3 euler = self.LocalEulerAngles();
    euler.x += offset;
    self.SetLocalEulerAngles(euler);
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
