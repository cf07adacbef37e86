#include "engine/platform/Random.h"

namespace engine {
namespace {

RandomStream<Xorshift32>& Stream() {
  static RandomStream<Xorshift32> stream(0);
  return stream;
}

}  // namespace

void Random::Seed(uint32_t seed) { Stream().Seed(seed); }

float Random::Value() { return Stream().Value(); }

float Random::Range(float min, float max) { return Stream().Range(min, max); }

int Random::Range(int min, int max) { return Stream().Range(min, max); }

}  // namespace engine
