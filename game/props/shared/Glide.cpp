#include "game/props/shared/Glide.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/scene/Transform.h"

namespace game {

bool Glide::Advance(engine::Transform& object, const glm::vec3& from, const glm::vec3& to, float& t,
                    float frameTime, float duration) {
  t += frameTime / duration;
  if (!(t < 1.0f)) return false;
  object.SetLocalPosition(glm::mix(from, to, std::clamp(t, 0.0f, 1.0f)));
  return true;
}

}  // namespace game
