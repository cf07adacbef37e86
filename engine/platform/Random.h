#pragma once

#include <cstdint>

namespace engine {

/// The game's random draws, from one stream seeded at start (so a headless
/// script replays the same jitter and flicker every run). Float ranges include
/// both ends; whole-number ranges include the lower end and exclude the upper.
/// Main thread only.
class Random {
 public:
  static void Seed(uint32_t seed);
  /// Uniform in [min, max]; min when max < min.
  static float Range(float min, float max);
  /// Uniform in [min, max); min when max <= min.
  static int Range(int min, int max);
  /// Uniform in [0, 1].
  static float Value();
};

}  // namespace engine
