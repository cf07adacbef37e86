#pragma once

#include <glm/vec3.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class Emoji;

/// A ringing phone: jitters in place (local x, ±0.01) and blinks its screen
/// (a second dark, a second lit) until a hand touches it: a bone collider
/// named "Hand" entering its trigger completes the level. Once silenced the
/// screen ends lit, as the blink is only tested before its dark half.
class MobilePhone : public engine::Behaviour {
  RAGNAP_COMPONENT(MobilePhone)

 public:
  static constexpr float kShakeAmplitude = 0.01f;
  /// Seconds of game time per half of a blink.
  static constexpr float kBlinkHalf = 1.0f;

  /// Ringing indicator, hidden when silenced.
  engine::Ref<engine::SceneObject> canvas;
  /// The screen whose emission blinks.
  engine::Ref<engine::MeshRenderer> screen;
  engine::Ref<Emoji> emoji;
  bool shaking = false;
  /// Local position before the first frame; the jitter's centre.
  glm::vec3 startPos{0.0f};

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine Shake();
  engine::Routine Blink();
};

}  // namespace game
