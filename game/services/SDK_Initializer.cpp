/*
 * Connects the advert manager to the game. Awake copies the account's unit lists, initialises the
 * manager and installs the result callback; the Show methods then forward requests, and a rewarded
 * result comes back through that callback to GameManager.
 */
#include "game/services/SDK_Initializer.h"

#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/services/AccountConfig.h"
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
  engine::Log::Debug("Interstitial is ready!");
  // Cleared before the advert is shown, and only once one is known to be loaded; otherwise the
  // flag keeps its value.
  if (GameManager::instance) GameManager::instance->isInterstitialReady = false;
  adverts.showInterstitial();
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
  // Without a game manager the result is dropped.
  if (!game) return;
  switch (result) {
    case TQRewardedAdResult::Failed:
      game->SkipLevelAccepted();
      break;
    case TQRewardedAdResult::Skipped:
      engine::Log::Debug("Rewarded skipped!");
      break;
    case TQRewardedAdResult::Finished:
      engine::Log::Debug("Rewarded finished!");
      // Both interstitial fields are reset before the skip, so code run by SkipLevelAccepted
      // already sees them cleared.
      game->interstitialCounter = 0.0f;
      game->isInterstitialReady = false;
      game->SkipLevelAccepted();
      break;
  }
}

}  // namespace game
