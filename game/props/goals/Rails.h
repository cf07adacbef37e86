#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

/// A rail zone: completes the level from the 14th bone entry into its
/// trigger on (roughly the whole body lying across the rails). Exits are not
/// counted, so a bone that leaves and comes back counts twice.
class Rails : public engine::Behaviour {
  RAGNAP_COMPONENT(Rails)

 public:
  /// Bone entries seen so far; only grows.
  int collidedBoneCount = 0;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
