#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class Scissors;

/// A button any bone can press: the first press does what cutting the rope
/// does (Scissors::Finish), held scissors or not; later presses do nothing.
class TriggerButton : public engine::Behaviour {
  RAGNAP_COMPONENT(TriggerButton)

 public:
  engine::Ref<Scissors> scissors;
  /// The button has fired.
  bool triggered = false;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
