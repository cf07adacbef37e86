#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/services/TQRewardedAdResult.h"

namespace game {

/// The game's ad facade: hands the advert units to the advert manager when
/// created, offers banner, interstitial and rewarded adverts to the game, and
/// turns a rewarded advert's result into a level skip.
class SDK_Initializer : public engine::Behaviour {
  RAGNAP_COMPONENT(SDK_Initializer)

 public:
  static inline SDK_Initializer* instance = nullptr;

  /// Remote key of the shortest wait, in seconds, between two full-screen
  /// adverts (an interstitial after an interstitial or after a rewarded advert
  /// that played). Not set: no wait beyond the game's own pacing.
  static constexpr const char* kMinGapKey = "interstitial_min_gap_seconds";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowBanner();
  /// Shows an interstitial if one is loaded (and then it is no longer due).
  /// Inside the remote minimum gap after the last full-screen advert it shows
  /// nothing and the interstitial stays due, as when none is loaded.
  void ShowInterstitial();
  /// Shows a rewarded advert if one is available; its result arrives later.
  void ShowRewarded();

  /// The minimum gap in use (seconds; 0 when none is configured).
  int MinGapSeconds() const { return minGapSeconds_; }

  const std::vector<std::string>& BannerAdUnits() const { return _bannerAdUnits; }
  const std::vector<std::string>& InterstitialAdUnits() const { return _interstitialAdUnits; }
  const std::vector<std::string>& RewardedVideoAdUnits() const { return _rewardedVideoAdUnits; }
  const std::vector<std::string>& RewardedRichMediaAdUnits() const { return _rewardedRichMediaAdUnits; }

 private:
  void RewardedAdResultCallback(TQRewardedAdResult result);

  // Account identifiers, from the account configuration (content/ads.json).
  std::vector<std::string> _bannerAdUnits;
  std::vector<std::string> _interstitialAdUnits;
  std::vector<std::string> _rewardedVideoAdUnits;
  /// Passed nowhere.
  std::vector<std::string> _rewardedRichMediaAdUnits;

  /// Whether the minimum gap since the last full-screen advert has passed.
  bool GapPassed() const;

  int minGapSeconds_ = 0;
  /// Scene time when the last interstitial opened or the last rewarded advert
  /// that played closed; none yet when negative.
  double lastAdvertAt_ = -1.0;
};

}  // namespace game
