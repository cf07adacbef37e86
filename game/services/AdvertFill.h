#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/services/TQRewardedAdResult.h"

namespace game {

/// What the simulated mediation has to offer, and how its simulated viewer
/// behaves. Desktop default: every format fills and the player closes the
/// full-screen adverts; the headless runner turns `autoClose` on.
struct AdvertFill {
  /// Whether a banner request fills.
  bool banner = true;
  /// Whether an interstitial is loaded (isInterstitialReady).
  bool interstitial = true;
  /// Whether a rewarded advert is loaded (isRewardedVideoAvailable).
  bool rewarded = true;
  /// Failed: a loaded rewarded advert fails to play, whoever is watching.
  /// Finished / Skipped: with autoClose, the simulated viewer watches to the
  /// end or closes early; without it the player's close decides.
  TQRewardedAdResult rewardedResult = TQRewardedAdResult::Finished;
  /// The simulated viewer closes full-screen adverts itself: as soon as the
  /// close button shows, or (rewarded, rewardedResult Skipped) at the first
  /// Update after the advert opened.
  bool autoClose = false;
  /// Seconds of game time a full-screen advert counts down before its close
  /// button shows; a rewarded advert grants its reward at the same moment.
  float countdownSeconds = 5.0f;

  /// Reads a settings object such as
  /// `{ "interstitial": true, "rewarded": true, "rewardedResult": "Finished" }`
  /// (also "banner", "autoClose", "countdownSeconds") on top of `base`: absent
  /// fields keep base's values. On a fault (not an object, an unknown field, a
  /// wrong type, an unknown result name, a negative countdown) returns false
  /// with `error` set to "field: reason" and leaves `out` untouched.
  [[nodiscard]] static bool Parse(const nlohmann::json& object, const AdvertFill& base, AdvertFill& out, std::string& error);
};

}  // namespace game
