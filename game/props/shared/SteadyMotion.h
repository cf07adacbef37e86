#pragma once

#include <glm/vec3.hpp>

namespace engine {
class RigidBody;
}

namespace game {

/// The steady motion of the vehicles (car, train, UFO, hot-air balloon): once
/// per rendered frame a body advances by velocity × the physics step length.
/// The step length, not the frame time, is applied, so the speed on screen
/// follows the frame rate; levels are tuned at 60 frames per second. A body
/// that has left the level's PlayArea is no longer moved.
class SteadyMotion {
 public:
  /// Has the physics carry `body` from its object's position by
  /// `velocity` × step during the next step, pushing what it meets.
  static void Drive(engine::RigidBody& body, const glm::vec3& velocity);
  /// Places `body`'s object directly at its position + `velocity` × step
  /// (a teleport; the lifted body does not push).
  static void Shift(engine::RigidBody& body, const glm::vec3& velocity);
  /// Velocity along the object's own −X axis at `speed` units per step-second
  /// (the car's and the train's heading).
  static glm::vec3 Leftward(const engine::RigidBody& body, float speed);
};

}  // namespace game
