#include "engine/platform/Random.h"

namespace engine {
namespace {

RandomStream<Xorshift32>& GameStream() {
  static RandomStream<Xorshift32> stream(0);
  return stream;
}

}  // namespace

void Random::Seed(uint32_t seed) { GameStream().Seed(seed); }

float Random::Value() { return GameStream().Value(); }

float Random::Range(float min, float max) { return GameStream().Range(min, max); }

int Random::Range(int min, int max) { return GameStream().Range(min, max); }

}  // namespace engine
