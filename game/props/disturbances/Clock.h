#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class Emoji;

/// A ringing alarm clock: jitters in place (world x, ±0.02) from before its
/// first frame until a bone touches it; the touch completes the level, hides
/// the ringing indicator and puts the sleeper to sleep. Every bone touch
/// repeats the silencing.
class Clock : public engine::Behaviour {
  RAGNAP_COMPONENT(Clock)

 public:
  static constexpr float kShakeAmplitude = 0.02f;

  /// Ringing indicator, hidden when silenced.
  engine::Ref<engine::SceneObject> canvas;
  engine::Ref<Emoji> emoji;
  /// World position before the first frame; the jitter's centre.
  glm::vec3 startPos{0.0f};
  bool shaking = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnContactEnter(const engine::Contact& contact) override;

 private:
  engine::Routine Shake();
};

}  // namespace game
