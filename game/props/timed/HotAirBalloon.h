#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class FadeGroup;
class RigidBody;
class TextLabel;
}  // namespace engine

namespace game {

class JointController;

/// A hot-air balloon held down by two weights. Its countdown (only when it
/// has a counter text) fails the level at zero and lets it rise; dropping
/// both weights (see Weight) wins the level and lets it rise too.
class HotAirBalloon : public engine::Behaviour {
  RAGNAP_COMPONENT(HotAirBalloon)

 public:
  /// Seconds left; content gives the start value.
  float time = 0.0f;
  /// Optional: without it there is no countdown.
  engine::Ref<engine::TextLabel> counterText;
  engine::Ref<engine::FadeGroup> canvasGroup;
  /// The balloon body that rises.
  engine::Ref<engine::RigidBody> balloon;
  engine::Ref<JointController> jointController;
  /// The rise has begun; set once.
  bool rising = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

  engine::Routine Count();
  /// The rise, as a routine of whoever starts it (a weight runs it on
  /// itself); a second start ends at once.
  engine::Routine Raise();

 private:
  std::string CurrentTime() const;
};

}  // namespace game
