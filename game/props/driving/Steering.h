#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

/// Rocks its object about its local y axis while `sleeping` is set (the
/// sway rate swings between about −0.3 and +0.3 degrees per frame, so it
/// depends on the frame rate); once cleared, turns it to local Euler angles
/// (0, −90, 0) for the rest of the level.
class Steering : public engine::Behaviour {
  RAGNAP_COMPONENT(Steering)

 public:
  /// Degrees per frame beyond which the sway turns back.
  static constexpr float kRateLimit = 0.3f;
  /// Change of the sway rate per second.
  static constexpr float kRateChange = 0.5f;
  /// Fraction of the remaining turn, per second, toward the final heading.
  static constexpr float kSettleRate = 5.0f;

  /// While true the object sways; must be true in content for any sway.
  bool sleeping = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  engine::Routine Rotate();
  engine::Routine ResetDirection();
};

}  // namespace game
