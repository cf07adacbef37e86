#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/FadeGroup.h"

namespace game {

/// The skip-level button: Enable() hides it, waits 1.5 s of game time, fades
/// it in at 2 alpha per second and only at full alpha makes it clickable, so
/// a press in the first two seconds never asks for the skip advert. Its press
/// is wired to GameManager.SkipLevel in the scene; its shake belongs to
/// UIHandler.
class SkipButton : public engine::Behaviour {
  RAGNAP_COMPONENT(SkipButton)

 public:
  /// Restarts the sequence; a fade already running is not stopped, so two
  /// may add to the alpha together.
  void Enable();

 private:
  engine::Routine Fade();

  /// The button's own fade group, taken by Enable().
  engine::Ref<engine::FadeGroup> canvasGroup;
};

}  // namespace game
