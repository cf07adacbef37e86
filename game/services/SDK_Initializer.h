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

  void Awake() override;
  void OnDestroy() override;

  void ShowBanner();
  /// Shows an interstitial if one is loaded (and then it is no longer due).
  void ShowInterstitial();
  /// Shows a rewarded advert if one is available; its result arrives later.
  void ShowRewarded();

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
};

}  // namespace game
