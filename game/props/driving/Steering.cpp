#include "game/props/driving/Steering.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace game {

void Steering::Reflect(engine::FieldVisitor& v) { v.Visit("sleeping", sleeping); }

void Steering::Start() { StartRoutine(Rotate()); }

engine::Routine Steering::Rotate() {
  float y = 0.0f;  // degrees per frame
  float d = 1.0f;
  for (;;) {
    if (!sleeping) {
      StartRoutine(ResetDirection());
      co_return;
    }
    if (y > kRateLimit) {
      d = -1.0f;
    } else if (y < -kRateLimit) {
      d = 1.0f;
    }
    y += GetScene().GetTime().deltaTime * kRateChange * d;
    glm::vec3 euler = GetTransform().LocalEulerAngles();
    euler.y += y;
    GetTransform().SetLocalEulerAngles(euler);
    co_await engine::EndOfFrame{};
  }
}

engine::Routine Steering::ResetDirection() {
  const glm::quat heading = engine::EulerToQuat(glm::vec3(0.0f, -90.0f, 0.0f));
  for (;;) {
    const float t = std::clamp(GetScene().GetTime().deltaTime * kSettleRate, 0.0f, 1.0f);
    glm::quat from = GetTransform().LocalRotation();
    // Take the short way round, as a normalised lerp between rotations does.
    const glm::quat to = glm::dot(from, heading) < 0.0f ? -heading : heading;
    GetTransform().SetLocalRotation(glm::normalize(glm::quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                                             from.y + (to.y - from.y) * t,
                                                             from.z + (to.z - from.z) * t)));
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
