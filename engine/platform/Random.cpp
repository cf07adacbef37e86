#include "engine/platform/Random.h"

namespace engine {
namespace {

// xorshift32: tiny, fast and good enough for jitter and colours.
uint32_t state = 2463534242u;

uint32_t Next() {
  uint32_t x = state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state = x;
  return x;
}

}  // namespace

void Random::Seed(uint32_t seed) { state = seed == 0 ? 2463534242u : seed; }

// Dividing by 2^32 - 1 (not 2^32) lets both 0 and 1 come out.
float Random::Value() { return static_cast<float>(static_cast<double>(Next()) / 4294967295.0); }

float Random::Range(float min, float max) {
  if (max < min) return min;
  return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

}  // namespace engine
