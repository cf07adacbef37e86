#pragma once

#include <nlohmann/json.hpp>

#include "game/services/Haptics.h"

namespace game {

/// One pulse that was felt (played while the switch was on).
struct HapticPulse {
  Haptics::Pattern pattern = Haptics::Pattern::Success;

  /// `{"pattern":"success"}`.
  nlohmann::json ToJson() const { return {{"pattern", Haptics::PatternName(pattern)}}; }
  bool operator==(const HapticPulse&) const = default;
};

}  // namespace game
