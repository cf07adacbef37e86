#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class Emoji;

/// A window that, once touched, watches its local y angle every frame and
/// completes the level (sleeping face) when it is 1 degree or less, that is
/// shut. Each contact starts its own watch; each ends when the window is shut.
/// Turned the other way (just under 360 degrees) it counts as open.
class Window : public engine::Behaviour {
  RAGNAP_COMPONENT(Window)

 public:
  /// Degrees of local y at or below which the window is shut.
  static constexpr float kShutAngle = 1.0f;

  engine::Ref<Emoji> emoji;

  void Reflect(engine::FieldVisitor& v) override;
  void OnContactEnter(const engine::Contact& contact) override;

 private:
  engine::Routine CheckAngle();
};

}  // namespace game
