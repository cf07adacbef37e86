#pragma once

#include "engine/scene/Component.h"

namespace game {

/// On every bill (an object tagged "Money"): whether a holder has taken it.
/// Never cleared, so a bill already stored in the safe is never taken again.
class MoneyInfo : public engine::Component {
  RAGNAP_COMPONENT(MoneyInfo)

 public:
  bool grabbed = false;
};

}  // namespace game
