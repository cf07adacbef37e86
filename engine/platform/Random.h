#pragma once

#include <cstdint>

namespace engine {

/// xorshift32: tiny, fast and good enough for jitter and colours. A bit
/// source for RandomStream, in the standard engines' shape (a call draws,
/// max() is the largest draw, seed() restarts).
class Xorshift32 {
 public:
  explicit Xorshift32(uint32_t seed = kDefaultSeed) { this->seed(seed); }
  void seed(uint32_t seed) { state_ = seed == 0 ? kDefaultSeed : seed; }
  static constexpr uint32_t max() { return 0xFFFFFFFFu; }
  uint32_t operator()() {
    uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
  }

 private:
  // xorshift never leaves 0, so 0 stands for this seed.
  static constexpr uint32_t kDefaultSeed = 2463534242u;
  uint32_t state_ = kDefaultSeed;
};

/// A seeded stream of random draws and the mappings the game uses, over a
/// bit source `Bits` (Xorshift32, or a standard engine such as std::mt19937).
/// Float ranges include both ends; whole-number ranges include the lower end
/// and exclude the upper.
template <class Bits>
class RandomStream {
 public:
  explicit RandomStream(uint32_t seed) : bits_(seed) {}
  void Seed(uint32_t seed) { bits_.seed(seed); }
  /// Uniform in [0, 1]: a draw over the largest draw, so both 0 and 1 come out.
  float Value() { return static_cast<float>(static_cast<double>(bits_()) / static_cast<double>(Bits::max())); }
  /// Uniform in [min, max]; min when max < min.
  float Range(float min, float max) {
    if (max < min) return min;
    return min + (max - min) * Value();
  }
  /// Uniform in [min, max); min when max <= min.
  int Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(static_cast<uint64_t>(bits_()) % span));
  }

 private:
  Bits bits_;
};

/// The game's random draws, from one stream seeded at start (so a headless
/// script replays the same jitter and flicker every run), with RandomStream's
/// mappings. Main thread only.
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
