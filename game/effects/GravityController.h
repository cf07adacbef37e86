#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

/// Placed by level content; it has no fields and does nothing.
class GravityController : public engine::Behaviour {
  RAGNAP_COMPONENT(GravityController)
};

}  // namespace game
