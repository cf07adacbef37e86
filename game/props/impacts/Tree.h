#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class Emoji;

/// A tree that bones shake by hitting it faster than `minHitForce`; after
/// `amount` such hits its apple falls, the level completes and the sleeper's
/// bubble shows the sad face. Later strong hits repeat the ending (the UI's
/// gate ignores the repeated completion).
class Tree : public engine::Behaviour {
  RAGNAP_COMPONENT(Tree)

 public:
  engine::Ref<Emoji> emoji;
  /// Strong hits still needed.
  int amount = 0;
  /// Held (gravity off in content) until the last hit.
  engine::Ref<engine::RigidBody> apple;
  /// Plays the shake on its "Shake" trigger.
  engine::Ref<engine::Animator> appleAnimator;
  /// Units per second a hitting bone must exceed.
  float minHitForce = 0.0f;

  void Reflect(engine::FieldVisitor& v) override;
  void OnContactEnter(const engine::Contact& contact) override;

  /// The speed of `rb` in units/s (no mass, no square).
  static float KineticEnergy(const engine::RigidBody& rb);
};

}  // namespace game
