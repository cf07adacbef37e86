#include "game/props/disturbances/LightFlicker.h"

#include "engine/platform/Random.h"

namespace game {

float LightFlicker::RandomRange() { return static_cast<float>(engine::Random::Range(kMinRange, kMaxRange + 1)); }

glm::vec4 LightFlicker::RandomColor() {
  // Drawn one after the other so the stream order is red, green, blue.
  const float r = engine::Random::Range(0.0f, 1.0f);
  const float g = engine::Random::Range(0.0f, 1.0f);
  const float b = engine::Random::Range(0.0f, 1.0f);
  return {r, g, b, 1.0f};
}

float LightFlicker::RandomHold() { return static_cast<float>(engine::Random::Range(0, kMaxHoldSeconds + 1)); }

}  // namespace game
