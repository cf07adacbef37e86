#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

/// The first level's tutorial hand: after 0.3 s it jumps onto `bone`, eases
/// toward `targetPosition` and snaps back to the bone each time it gets within
/// 0.1 units, for as long as it exists. The drag controller destroys it at the
/// first grab and the level preparation from level number 2 on; from level
/// number 4 on it also removes itself.
class Tutorial : public engine::Behaviour {
  RAGNAP_COMPONENT(Tutorial)

 public:
  /// The body part the hand starts from; without it the hand stays put.
  engine::Ref<engine::Transform> bone;
  /// World position the hand slides to.
  glm::vec3 targetPosition{0.0f};
  /// Fraction of the remaining way covered per second (clamped to one step).
  float animationSpeed = 0.0f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  engine::Routine Animation();
};

}  // namespace game
