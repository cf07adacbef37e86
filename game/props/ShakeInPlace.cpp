#include "game/props/ShakeInPlace.h"

#include "engine/platform/Random.h"

namespace game {

engine::Routine ShakeInPlace::Run(engine::Transform& prop, const bool& shaking, const glm::vec3& startPos,
                                  float amplitude, Space space) {
  while (shaking) {
    const glm::vec3 jittered = startPos + glm::vec3(engine::Random::Range(-amplitude, amplitude), 0.0f, 0.0f);
    if (space == Space::World) {
      prop.SetPosition(jittered);
    } else {
      prop.SetLocalPosition(jittered);
    }
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
