#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Behaviour.h"

namespace game {

/// A water surface that rises (or slides) from where it starts to
/// `targetPosition` over `time` seconds of running stage. It waits while the
/// play button is fully shown, stops for good once the completed panel is
/// fully shown, and keeps going after a failure. It reports nothing; other
/// components decide its level.
class Water : public engine::Behaviour {
  RAGNAP_COMPONENT(Water)

 public:
  /// Local position it heads for.
  glm::vec3 targetPosition{0.0f};
  /// Seconds of the whole movement.
  float time = 0.0f;
  /// Progress, 0 to 1 (and past 1 once done).
  float t = 0.0f;
  /// Local position before the first frame.
  glm::vec3 startPos{0.0f};

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

}  // namespace game
