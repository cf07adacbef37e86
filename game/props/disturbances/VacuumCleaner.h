#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class Emoji;

/// A running vacuum cleaner: jitters in place (local x, ±0.01) until a bone
/// enters its trigger or its plug is pulled (Plug calls Shut). Shutting
/// completes the level and, when the cleaner has a rigid body, lets it drop
/// under physics.
class VacuumCleaner : public engine::Behaviour {
  RAGNAP_COMPONENT(VacuumCleaner)

 public:
  static constexpr float kShakeAmplitude = 0.01f;

  /// The cleaner's own body, taken before the first frame; may be absent.
  engine::Ref<engine::RigidBody> rb;
  /// Local position before the first frame; the jitter's centre.
  glm::vec3 startPos{0.0f};
  bool shaking = false;
  /// Noise indicator, hidden when shut.
  engine::Ref<engine::SceneObject> canvas;
  engine::Ref<Emoji> emoji;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// Silences the cleaner; every call repeats it (and reports again).
  void Shut();

 private:
  engine::Routine Shake();
};

}  // namespace game
