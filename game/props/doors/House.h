#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

/// A house whose door swings shut, completing the level, when an object named
/// exactly "key" enters the house's trigger.
class House : public engine::Behaviour {
  RAGNAP_COMPONENT(House)

 public:
  /// The door that swings.
  engine::Ref<engine::Transform> door;
  /// Kept for content; the swing eases at a fixed rate.
  float closeSpeed = 0.0f;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;

  engine::Routine CloseTheDoor();
};

}  // namespace game
