#pragma once

#include "engine/scene/Component.h"

namespace game {

/// Marks the metro level's train; it has no fields and nothing looks it up.
class Metro : public engine::Component {
  RAGNAP_COMPONENT(Metro)
};

}  // namespace game
