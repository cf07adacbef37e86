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

/// A train that drives through along its own −X axis when its countdown
/// ends. Any bone touching it fails the level, before or after it starts.
class Train : public engine::Behaviour {
  RAGNAP_COMPONENT(Train)

 public:
  /// Seconds left; content gives the start value.
  float time = 0.0f;
  engine::Ref<engine::TextLabel> counterText;
  /// Units per physics-step second, applied once a frame.
  float trainSpeed = 0.0f;
  /// The train's own driving flag (not the drag controller's).
  bool ready = false;
  /// Replaced at set-up by the fade group on the counter text's object.
  engine::Ref<engine::FadeGroup> canvasGroup;
  /// Deactivated when the train starts to drive.
  engine::Ref<engine::SceneObject> collider;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<JointController> jointController;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void UnmetNeeds(std::vector<std::string>& unmet) const override;
  void Update() override;
  void OnContactEnter(const engine::Contact& contact) override;

  engine::Routine count();

 private:
  std::string CurrentTime() const;
};

}  // namespace game
