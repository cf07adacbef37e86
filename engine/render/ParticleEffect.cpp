#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"

namespace engine {

void ParticleEffect::Reflect(FieldVisitor& visitor) {
  visitor.Visit("count", count);
  visitor.Visit("lifetime", lifetime);
  visitor.Visit("speed", speed);
  visitor.Visit("size", size);
  visitor.Visit("color", color);
  visitor.Visit("gravityModifier", gravityModifier);
  visitor.Visit("spread", spread);
  visitor.Visit("playOnAwake", playOnAwake);
  visitor.Visit("loop", loop);
  visitor.Visit("seed", seed);
}

void ParticleEffect::Awake() {
  // Room for one burst now: a burst first played mid-game (a landing puff)
  // then costs no allocation in the frame it starts.
  particles_.reserve(static_cast<size_t>(std::max(count, 0)));
  if (playOnAwake) Play();
}

void ParticleEffect::Update() { Simulate(GetScene().GetTime().deltaTime); }

void ParticleEffect::Play() {
  // Each Play starts its random sequence again; looping bursts continue it.
  state_ = static_cast<uint32_t>(seed) * 2654435761u;
  if (state_ == 0) state_ = 0x9e3779b9u;  // xorshift never leaves zero
  particles_.clear();
  playing_ = true;
  Emit();
}

void ParticleEffect::Stop() {
  particles_.clear();
  playing_ = false;
}

// xorshift32: the same sequence on every platform, unlike the standard
// library's distributions.
float ParticleEffect::Random01() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // 24 bits fit a float exactly, so the result stays in [0, 1) and cannot round up to 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::Emit() {
  const Transform& t = GetTransform();
  const glm::vec3 origin = t.Position();
  const glm::quat rotation = t.Rotation();
  const float maxAngle = glm::radians(std::clamp(spread, 0.0f, 180.0f));
  for (int i = 0; i < count; ++i) {
    // Uniform over the spherical cap of half-angle maxAngle around +Z.
    const float cosAngle = 1.0f - Random01() * (1.0f - std::cos(maxAngle));
    // Rounding can push the squared cosine just past 1; the max keeps the square root from giving
    // NaN.
    const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
    const float around = glm::two_pi<float>() * Random01();
    const glm::vec3 local(sinAngle * std::cos(around), sinAngle * std::sin(around), cosAngle);
    const float startSpeed = speed * (0.5f + 0.5f * Random01());
    particles_.push_back({origin, rotation * local * startSpeed, 0.0f});
  }
}

void ParticleEffect::Simulate(float seconds) {
  if (!playing_) return;
  const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
  for (Particle& p : particles_) {
    // Velocity changes before position, so each move already uses this step's gravity.
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    p.age += seconds;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
  if (particles_.empty()) {
    // With no particles to emit or no lifetime, a loop would count as playing for ever, with
    // nothing lasting beyond a step.
    if (loop && count > 0 && lifetime > 0.0f) {
      Emit();
    } else {
      playing_ = false;
    }
  }
}

}  // namespace engine
