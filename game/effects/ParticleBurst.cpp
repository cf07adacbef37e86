/*
 * Moves the effect before playing it, so the burst starts at the given point.
 */
#include "game/effects/ParticleBurst.h"

#include "engine/render/ParticleEffect.h"
#include "engine/scene/Transform.h"

namespace game {

void ParticleBurst::At(engine::ParticleEffect& effect, glm::vec3 worldPoint) {
  effect.GetTransform().SetPosition(worldPoint);
  effect.Play();
}

}  // namespace game
