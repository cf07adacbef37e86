/*
 * Maps each advert format to its fixed lowercase name.
 */
#include "game/services/AdvertFormat.h"

namespace game {

std::string_view AdvertFormatName(AdvertFormat format) {
  switch (format) {
    case AdvertFormat::Banner: return "banner";
    case AdvertFormat::Interstitial: return "interstitial";
    case AdvertFormat::Rewarded: return "rewarded";
  }
  // Reached only by a value cast from outside the enumerators.
  return "unknown";
}

}  // namespace game
