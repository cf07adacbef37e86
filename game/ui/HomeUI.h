#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

/// Marks the home screen; it has no behaviour at all.
class HomeUI : public engine::Behaviour {
  RAGNAP_COMPONENT(HomeUI)
};

}  // namespace game
