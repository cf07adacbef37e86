#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

/// Fails the level when its collider first touches something tagged
/// "Ground" (or, inverse, completes it). Every new ground contact reports.
class FailChecker : public engine::Behaviour {
  RAGNAP_COMPONENT(FailChecker)

 public:
  bool inverse = false;

  void Reflect(engine::FieldVisitor& v) override;
  void OnContactEnter(const engine::Contact& contact) override;
};

}  // namespace game
