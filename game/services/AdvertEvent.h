#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/services/AdvertFormat.h"
#include "game/services/TQRewardedAdResult.h"

namespace game {

/// Something the advert manager did, for the trace ("advert" lines) and tests.
/// Actions:
///  - "requested": loadBanner was called;
///  - "shown": the banner appeared, or a full-screen advert opened;
///  - "no_fill": the banner request found nothing;
///  - "not_ready": a show was asked with nothing loaded (nothing happens);
///  - "failed": a rewarded advert could not be played (result Failed follows);
///  - "closed": a full-screen advert closed (rewarded: with its result);
///  - "result": the rewarded result was handed to the game's callback, a later frame.
struct AdvertEvent {
  AdvertFormat format = AdvertFormat::Banner;
  std::string action;
  /// The advert unit used; empty when none was configured.
  std::string unit;
  /// Rewarded adverts only, for "failed", "closed" and "result".
  std::optional<TQRewardedAdResult> result;

  /// An object of "format" ("rewarded"), "action" ("closed"), "unit" and
  /// "result" ("Skipped"); "unit" and "result" only when set.
  nlohmann::json ToJson() const;
  bool operator==(const AdvertEvent&) const = default;
};

}  // namespace game
