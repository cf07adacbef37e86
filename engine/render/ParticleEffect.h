#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

/// A small CPU particle burst (impact puffs, dust): `count` particles leave
/// the object's position at once, spread in a cone around its forward (+Z),
/// fall with gravity * gravityModifier, shrink and fade over `lifetime`, and
/// are drawn as camera-facing squares. With `loop` a new burst starts as
/// soon as the last one ends. The same seed gives the same particles.
class ParticleEffect final : public Component {
  RAGNAP_COMPONENT(ParticleEffect)

 public:
  int count = 16;
  /// Seconds each particle lives.
  float lifetime = 0.8f;
  /// Start speed, metres per second (each particle gets 50..100 % of it).
  float speed = 2.0f;
  /// Start edge length, metres.
  float size = 0.12f;
  glm::vec4 color{1.0f};
  /// Times 9.81 m/s² downwards.
  float gravityModifier = 0.0f;
  /// Half-angle of the emission cone, degrees (180: every direction).
  float spread = 180.0f;
  bool playOnAwake = true;
  bool loop = false;
  int seed = 1;

  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    /// Seconds since emission.
    float age = 0.0f;
  };

  void Reflect(FieldVisitor& visitor) override;
  void Awake() override;
  void Update() override;

  /// Starts a burst now (restarts a running one, from its first random draw).
  void Play();
  /// Removes every particle and stops looping bursts.
  void Stop();
  /// Particles alive, or a looping effect started.
  bool IsPlaying() const { return playing_; }
  const std::vector<Particle>& Particles() const { return particles_; }
  /// Advances the particles by `seconds` (Update does it with the frame time).
  void Simulate(float seconds);

 private:
  void Emit();
  float Random01();

  std::vector<Particle> particles_;
  uint32_t state_ = 1;
  bool playing_ = false;
};

}  // namespace engine
