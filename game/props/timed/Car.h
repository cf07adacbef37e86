#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class FadeGroup;
class RigidBody;
class TextLabel;
}  // namespace engine

namespace game {

class JointController;

/// A car that waits out a countdown, then drives along its own −X axis. Any
/// bone touching it fails the level, before or after it starts.
class Car : public engine::Behaviour {
  RAGNAP_COMPONENT(Car)

 public:
  /// Seconds left; content gives the start value.
  float time = 0.0f;
  engine::Ref<engine::TextLabel> counterText;
  engine::Ref<engine::FadeGroup> canvasGroup;
  /// Drive speed: units per physics-step second, applied once a frame.
  float speed = 0.0f;
  /// Deactivated when the car starts to drive (a stop block, say).
  engine::Ref<engine::SceneObject> collider;
  engine::Ref<JointController> jointController;
  engine::Ref<engine::RigidBody> rb;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void UnmetNeeds(std::vector<std::string>& unmet) const override;
  void OnContactEnter(const engine::Contact& contact) override;

  engine::Routine Count();
  engine::Routine Move();

 private:
  std::string CurrentTime() const;
};

}  // namespace game
