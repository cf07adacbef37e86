#pragma once

#include <glm/vec4.hpp>

namespace game {

/// The draws of a television's flicker: each beat gives its light a new range
/// (a whole number from 5 to 11) and a random opaque colour, then holds for a
/// whole number of seconds from 0 to 3 (0: until the next frame).
class LightFlicker {
 public:
  static constexpr int kMinRange = 5;
  static constexpr int kMaxRange = 11;
  static constexpr int kMaxHoldSeconds = 3;

  static float RandomRange();
  /// Red, then green, then blue, each from [0, 1]; alpha 1.
  static glm::vec4 RandomColor();
  static float RandomHold();
};

}  // namespace game
