#pragma once

#include <glm/glm.hpp>

#include "engine/render/ParticleEffect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/OutcomeWatch.h"

namespace game {

/// A burst of confetti over the character when his level is completed: the
/// particle effect is moved above `anchor` (his head) and played once.
class WinBurst : public engine::Behaviour {
  RAGNAP_COMPONENT(WinBurst)

 public:
  engine::Ref<engine::ParticleEffect> burst;
  engine::Ref<engine::Transform> anchor;
  /// World offset from the anchor where the burst starts.
  glm::vec3 offset{0.0f, 0.3f, 0.0f};

  void Reflect(engine::FieldVisitor& v) override;
  void Update() override;

 private:
  OutcomeWatch watch;
};

}  // namespace game
