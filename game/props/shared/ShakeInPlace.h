#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/frame/Routine.h"
#include "engine/scene/Transform.h"

namespace game {

/// The jitter of a noisy prop (alarm clock, phone, vacuum cleaner): while
/// `shaking` holds, every frame puts the prop at `startPos` plus a sideways
/// offset drawn from [-amplitude, amplitude] on x, then waits for the end of
/// the frame. The first jitter is at once. When `shaking` is cleared the
/// routine ends at its next step and the prop stays where the last jitter put
/// it. `shaking` and `startPos` are the prop's own fields, read every step;
/// the routine must be hosted by that prop, so it never outlives them.
///
/// While it shakes the prop makes its noise (`sound`, a looped content
/// sound; empty: none), which stops with the shake, once the level's
/// outcome has come, and with the routine itself (its prop destroyed, the
/// level replaced).
class ShakeInPlace {
 public:
  enum class Space { World, Local };

  static engine::Routine Run(engine::Transform& prop, const bool& shaking, const glm::vec3& startPos, float amplitude,
                             Space space, std::string_view sound = {}, float volume = 1.0f);
};

}  // namespace game
