#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class TriggerDetector;

/// A carriage door that slides shut, once, as soon as its TriggerDetector has
/// every listed bone inside. It reports nothing: the detector decides.
class TrainDoor : public engine::Behaviour {
  RAGNAP_COMPONENT(TrainDoor)

 public:
  /// Closed position, local.
  glm::vec3 targetPosition{0.0f};
  /// Seconds of the closing movement.
  float time = 0.0f;
  /// Local units from `targetPosition` at which the door counts as shut.
  float stopDistance = 0.1f;
  engine::Ref<TriggerDetector> triggerDetector;
  /// The closing has been started.
  bool closed = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Update() override;

  engine::Routine Close();
};

}  // namespace game
