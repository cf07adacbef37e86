#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class Animator;
class FadeGroup;
class TextLabel;
}  // namespace engine

namespace game {

class JointController;

/// The wife: when her countdown ends she walks forward toward `target` and,
/// arriving within 1.7 units of it, stops and fails the level (the character
/// should have hidden by then; the level is won by another component).
class Wife : public engine::Behaviour {
  RAGNAP_COMPONENT(Wife)

 public:
  /// Seconds left; content gives the start value.
  float time = 0.0f;
  engine::Ref<engine::TextLabel> counterText;
  /// Replaced at set-up by the fade group on the counter text's object.
  engine::Ref<engine::FadeGroup> canvasGroup;
  /// Walks while enabled; has the trigger "Stop".
  engine::Ref<engine::Animator> animator;
  /// Where she walks to (compared by local positions).
  engine::Ref<engine::Transform> target;
  engine::Ref<JointController> jointController;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

  engine::Routine Count();
  engine::Routine Walk();

 private:
  std::string CurrentTime() const;
};

}  // namespace game
