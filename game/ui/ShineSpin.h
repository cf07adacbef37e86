#pragma once

#include "engine/anim/Tween.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace game {

/// Degrees a shine turns per loop, and the loop's seconds.
inline constexpr float kShineDegrees = 30.0f;
inline constexpr float kShineSeconds = 0.2f;

/// The endless shine behind a reward: 30 degrees about the axis out of the
/// screen every 0.2 s, linear, each loop going on from where the last ended.
/// Nothing stops it but its objects going away.
inline engine::TweenHandle StartShineSpin(engine::Behaviour& owner, engine::Transform& shine) {
  return engine::Tweens::RotateZ(owner, shine, kShineDegrees, kShineSeconds, engine::Ease::Linear)
      .Loops(-1, engine::LoopType::Incremental);
}

}  // namespace game
