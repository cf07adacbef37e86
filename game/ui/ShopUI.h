#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

/// Marks its screen; its first-frame and per-frame hooks do nothing.
class ShopUI : public engine::Behaviour {
  RAGNAP_COMPONENT(ShopUI)

 public:
  void Start() override {}
  void Update() override {}
};

}  // namespace game
