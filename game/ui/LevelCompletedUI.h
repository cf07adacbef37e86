#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

/// Marks its screen; its first-frame and per-frame hooks do nothing.
class LevelCompletedUI : public engine::Behaviour {
  RAGNAP_COMPONENT(LevelCompletedUI)

 public:
  void Start() override {}
  void Update() override {}
};

}  // namespace game
