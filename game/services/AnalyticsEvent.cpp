/*
 * Turns an event into its JSON form, leaving out "parameters" when empty.
 */
#include "game/services/AnalyticsEvent.h"

namespace game {

nlohmann::json AnalyticsEvent::ToJson() const {
  nlohmann::json out = {{"event", type}, {"level", level}};
  if (!parameters.empty()) out["parameters"] = parameters;
  return out;
}

}  // namespace game
