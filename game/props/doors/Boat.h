#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class TriggerDetector;

/// A boat that, once its TriggerDetector has every listed bone aboard, waits
/// half a second and sinks to local Y −2.32 (it leaves the frame with the
/// character). It reports nothing: the detector decides.
class Boat : public engine::Behaviour {
  RAGNAP_COMPONENT(Boat)

 public:
  engine::Ref<TriggerDetector> triggerDetector;
  /// The lowering has been started.
  bool moving = false;
  /// Local units per second.
  float moveSpeed = 0.0f;

  void Reflect(engine::FieldVisitor& v) override;
  void Update() override;

  engine::Routine MoveDown();
};

}  // namespace game
