#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

/// Chains a hand 0.2 s after the level starts (once the start pose has
/// settled): activates the object holding the chain's joint and freezes the
/// hand's position on all three axes (rotation stays free). Nothing lifts
/// the freeze; the key's goal is this object's name, "Handcuff".
class Handcuff : public engine::Behaviour {
  RAGNAP_COMPONENT(Handcuff)

 public:
  /// Holds the joint that chains the hand; inactive until Init.
  engine::Ref<engine::SceneObject> joint;
  /// The chained hand's body.
  engine::Ref<engine::RigidBody> hand;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  void Init();
};

}  // namespace game
