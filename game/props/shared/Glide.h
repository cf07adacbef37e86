#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

/// The timed slide of a door, a lift door or a water surface from one local
/// position to another over `duration` seconds: each step adds frame time /
/// duration to the progress and, while it is below 1, places the object at
/// the straight-line point for it. It is never snapped to the end: at
/// progress 1 the object rests where the last step below 1 left it, short of
/// `to` by at most one frame's share. A duration of 0 makes the progress
/// infinite at the first step, so nothing moves.
struct Glide {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  /// 0 at the start; 1 or more once done.
  float t = 0.0f;

  /// One step of `frameTime` seconds. Returns whether the object was moved.
  bool Step(engine::Transform& object, float frameTime, float duration) {
    return Advance(object, from, to, t, frameTime, duration);
  }
  /// The same step for a prop that keeps its progress in a field of its own.
  static bool Advance(engine::Transform& object, const glm::vec3& from, const glm::vec3& to, float& t,
                      float frameTime, float duration);
  bool Done() const { return !(t < 1.0f); }
};

}  // namespace game
