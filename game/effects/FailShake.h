#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Behaviour.h"
#include "game/effects/OutcomeWatch.h"

namespace game {

/// A small shake of its object (the camera) when a level is failed: a quick
/// decaying wobble, then exactly back where it was.
class FailShake : public engine::Behaviour {
  RAGNAP_COMPONENT(FailShake)

 public:
  float duration = 0.35f;
  /// World units of the first swing.
  float amplitude = 0.06f;
  /// Swings per second.
  float frequency = 18.0f;

  void Reflect(engine::FieldVisitor& v) override;
  void Update() override;

  bool Shaking() const { return left_ > 0.0f; }

 private:
  OutcomeWatch watch;
  glm::vec3 home_{0.0f};
  float left_ = 0.0f;
};

}  // namespace game
