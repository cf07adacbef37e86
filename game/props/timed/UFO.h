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

/// A UFO that, when its countdown ends, fails the level and lifts the
/// character away by the hips (the UFO's parent follows the hips up).
class UFO : public engine::Behaviour {
  RAGNAP_COMPONENT(UFO)

 public:
  /// Seconds left; content gives the start value.
  float time = 0.0f;
  engine::Ref<engine::TextLabel> counterText;
  engine::Ref<engine::FadeGroup> canvasGroup;
  /// The character's hip bone.
  engine::Ref<engine::RigidBody> hips;
  engine::Ref<JointController> jointController;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

  engine::Routine Count();

 private:
  engine::Routine Raise();
  std::string CurrentTime() const;
};

}  // namespace game
