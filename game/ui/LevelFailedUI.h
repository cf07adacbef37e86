#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

/// Marks its screen; its first-frame and per-frame hooks do nothing.
class LevelFailedUI : public engine::Behaviour {
  RAGNAP_COMPONENT(LevelFailedUI)

 public:
  void Start() override {}
  void Update() override {}
};

}  // namespace game
