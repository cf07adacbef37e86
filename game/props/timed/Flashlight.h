#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class FadeGroup;
class TextLabel;
}  // namespace engine

namespace game {

class JointController;

/// A flashlight nodding slowly up and down while its countdown runs; at zero
/// it fails the level and turns onto its target (the character was found).
class Flashlight : public engine::Behaviour {
  RAGNAP_COMPONENT(Flashlight)

 public:
  /// Seconds left; content gives the start value.
  float time = 0.0f;
  engine::Ref<engine::TextLabel> counterText;
  engine::Ref<engine::FadeGroup> canvasGroup;
  /// What the light turns to at zero.
  engine::Ref<engine::Transform> target;
  engine::Ref<JointController> jointController;
  /// The sweep runs only while set; the end of the countdown clears it.
  bool searching = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

  engine::Routine Count();
  engine::Routine Rotate();

 private:
  std::string CurrentTime() const;
};

}  // namespace game
