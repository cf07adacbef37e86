#include "game/services/SDK_Initializer.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/services/AccountConfig.h"
#include "game/services/RemoteConfig.h"
#include "game/services/TQAdvertisementManager.h"

namespace game {

void SDK_Initializer::Awake() {
  instance = this;
  const AccountConfig& account = AccountConfig::Current();
  _bannerAdUnits = account.bannerAdUnits;
  _interstitialAdUnits = account.interstitialAdUnits;
  _rewardedVideoAdUnits = account.rewardedVideoAdUnits;
  _rewardedRichMediaAdUnits = account.rewardedRichMediaAdUnits;
  TQAdvertisementManager& adverts = TQAdvertisementManager::Instance();
  adverts.init(_rewardedVideoAdUnits, _bannerAdUnits, _interstitialAdUnits);
  // The lambda captures this, so OnDestroy must clear it before the object goes away.
  adverts.rewardedAdResultCallback = [this](TQRewardedAdResult result) { RewardedAdResultCallback(result); };
}

void SDK_Initializer::Start() {
  const int gap = RemoteConfig::GetInstance().GetInt(kMinGapKey, 0);
  if (gap < 0) {
    engine::Log::Warning(std::string("remote config: ") + kMinGapKey + ": " + std::to_string(gap) +
                         " is negative; no minimum gap between adverts");
  }
  minGapSeconds_ = gap > 0 ? gap : 0;
}

bool SDK_Initializer::GapPassed() const {
  if (minGapSeconds_ <= 0 || lastAdvertAt_ < 0.0) return true;
  return GetScene().GetTime().time - lastAdvertAt_ >= static_cast<double>(minGapSeconds_);
}

void SDK_Initializer::OnDestroy() {
  // If a later Awake has taken over the instance and callback, destroying the older object must
  // leave both alone.
  if (instance != this) return;
  instance = nullptr;
  TQAdvertisementManager::Instance().rewardedAdResultCallback = nullptr;
}

void SDK_Initializer::ShowBanner() {
  engine::Log::Debug("ShowBanner called!");
  TQAdvertisementManager::Instance().loadBanner();
}

void SDK_Initializer::ShowInterstitial() {
  engine::Log::Debug("ShowInterstitial called!");
  TQAdvertisementManager& adverts = TQAdvertisementManager::Instance();
  if (!adverts.isInterstitialReady()) return;
  if (!GapPassed()) {
    engine::Log::Debug("Interstitial held back: under " + std::to_string(minGapSeconds_) +
                       " s since the last advert");
    return;
  }
  engine::Log::Debug("Interstitial is ready!");
  if (GameManager::instance) GameManager::instance->isInterstitialReady = false;
  adverts.showInterstitial();
  // An interstitial counts from when it opens, a rewarded advert from when it
  // closes: the player chose to watch that one, however long it ran.
  lastAdvertAt_ = GetScene().GetTime().time;
}

void SDK_Initializer::ShowRewarded() {
  engine::Log::Debug("ShowRewarded called!");
  TQAdvertisementManager& adverts = TQAdvertisementManager::Instance();
  if (!adverts.isRewardedVideoAvailable()) return;
  engine::Log::Debug("Rewarded is available!");
  adverts.showRewardedVideo();
}

void SDK_Initializer::RewardedAdResultCallback(TQRewardedAdResult result) {
  GameManager* game = GameManager::instance;
  if (!game) return;
  switch (result) {
    case TQRewardedAdResult::Failed:
      game->SkipLevelAccepted();
      break;
    case TQRewardedAdResult::Skipped:
      engine::Log::Debug("Rewarded skipped!");
      lastAdvertAt_ = GetScene().GetTime().time;
      break;
    case TQRewardedAdResult::Finished:
      engine::Log::Debug("Rewarded finished!");
      lastAdvertAt_ = GetScene().GetTime().time;
      game->interstitialCounter = 0.0f;
      game->isInterstitialReady = false;
      game->SkipLevelAfterReward();
      break;
  }
}

}  // namespace game
