/*
 * Turns an advert event into JSON, leaving out an empty unit and an unset result.
 */
#include "game/services/AdvertEvent.h"

namespace game {

nlohmann::json AdvertEvent::ToJson() const {
  nlohmann::json out = {{"format", AdvertFormatName(format)}, {"action", action}};
  if (!unit.empty()) out["unit"] = unit;
  if (result) out["result"] = RewardedResultName(*result);
  return out;
}

}  // namespace game
