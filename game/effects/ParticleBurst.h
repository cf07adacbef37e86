#pragma once

#include <glm/glm.hpp>

namespace engine {
class ParticleEffect;
}  // namespace engine

namespace game {

/// One burst of a particle effect kept in the level (confetti over a win, a
/// puff of dust where a limb lands): the effect is moved to the point and
/// played from the start.
class ParticleBurst {
 public:
  static void At(engine::ParticleEffect& effect, glm::vec3 worldPoint);
};

}  // namespace game
