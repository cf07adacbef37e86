/*
 * Runs simulated adverts as a small state machine that moves with Update. A show call passes the
 * Ready gate, Open marks the advert as showing, and Close ends it, called either from outside or
 * by Update's simulated viewer. Rewarded outcomes pass through two queues before the callback sees
 * them. Record tells the sinks about each step at once, so a sink runs in the middle of these
 * methods and sees whatever state they have set so far.
 */
#include "game/services/TQAdvertisementManager.h"

#include <algorithm>
#include <utility>

namespace game {

TQAdvertisementManager& TQAdvertisementManager::Instance() {
  static TQAdvertisementManager instance;
  return instance;
}

void TQAdvertisementManager::init(const std::vector<std::string>& rewardedVideoAdUnits,
                                  const std::vector<std::string>& bannerAdUnits,
                                  const std::vector<std::string>& interstitialAdUnits) {
  // An empty list gives an empty unit, which Ready and loadBanner treat as having no advert of
  // that format.
  auto first = [](const std::vector<std::string>& units) { return units.empty() ? std::string() : units.front(); };
  rewardedUnit_ = first(rewardedVideoAdUnits);
  bannerUnit_ = first(bannerAdUnits);
  interstitialUnit_ = first(interstitialAdUnits);
  initialised_ = true;
}

const std::string& TQAdvertisementManager::UnitOf(AdvertFormat format) const {
  switch (format) {
    case AdvertFormat::Banner: return bannerUnit_;
    case AdvertFormat::Interstitial: return interstitialUnit_;
    case AdvertFormat::Rewarded: return rewardedUnit_;
  }
  // Reached only by a value outside the enum; a reference must still be returned.
  return bannerUnit_;
}

bool TQAdvertisementManager::Ready(AdvertFormat format, bool filled) const {
  // showing_ blocks both full-screen formats: while an interstitial is open, a rewarded advert is
  // unavailable too.
  return initialised_ && filled && !UnitOf(format).empty() && !showing_;
}

void TQAdvertisementManager::Record(AdvertFormat format, const char* action, std::optional<TQRewardedAdResult> result) {
  sinks_.Send(AdvertEvent{format, action, UnitOf(format), result});
}

void TQAdvertisementManager::loadBanner() {
  Record(AdvertFormat::Banner, "requested");
  if (bannerShown_) return;  // the banner already up stays; nothing new to show
  if (initialised_ && fill_.banner && !bannerUnit_.empty()) {
    bannerShown_ = true;
    Record(AdvertFormat::Banner, "shown");
  } else {
    Record(AdvertFormat::Banner, "no_fill");
  }
}

bool TQAdvertisementManager::isInterstitialReady() const { return Ready(AdvertFormat::Interstitial, fill_.interstitial); }

bool TQAdvertisementManager::isRewardedVideoAvailable() const { return Ready(AdvertFormat::Rewarded, fill_.rewarded); }

void TQAdvertisementManager::Open(AdvertFormat format) {
  showing_ = format;
  secondsLeft_ = fill_.countdownSeconds;
  // Set when a callback or sink opens the advert during Update, so that the countdown step later
  // in the same Update does not charge it for a frame it was not open in.
  openedInThisUpdate_ = inUpdate_;
  Record(format, "shown");
}

void TQAdvertisementManager::showInterstitial() {
  if (!isInterstitialReady()) {
    Record(AdvertFormat::Interstitial, "not_ready");
    return;
  }
  Open(AdvertFormat::Interstitial);
}

void TQAdvertisementManager::showRewardedVideo() {
  if (!isRewardedVideoAvailable()) {
    Record(AdvertFormat::Rewarded, "not_ready");
    return;
  }
  // A failing advert never opens: showing_ stays empty, no "shown" or "closed" is recorded, and
  // the result is queued like any other.
  if (fill_.rewardedResult == TQRewardedAdResult::Failed) {
    Record(AdvertFormat::Rewarded, "failed", TQRewardedAdResult::Failed);
    produced_.push_back(TQRewardedAdResult::Failed);
    return;
  }
  Open(AdvertFormat::Rewarded);
}

bool TQAdvertisementManager::Close() {
  if (!showing_) return false;
  const AdvertFormat format = *showing_;
  const bool countdownDone = secondsLeft_ <= 0.0f;
  if (format == AdvertFormat::Interstitial && !countdownDone) return false;
  std::optional<TQRewardedAdResult> result;
  if (format == AdvertFormat::Rewarded) result = countdownDone ? TQRewardedAdResult::Finished : TQRewardedAdResult::Skipped;
  // Cleared before Record, so a sink hearing "closed" finds no advert open and may show another.
  // The format was copied out above because this reset discards it.
  showing_.reset();
  openedInThisUpdate_ = false;
  Record(format, "closed", result);
  if (result) produced_.push_back(*result);
  return true;
}

float TQAdvertisementManager::SecondsLeft() const { return showing_ ? std::max(secondsLeft_, 0.0f) : 0.0f; }

void TQAdvertisementManager::Update(float deltaSeconds) {
  inUpdate_ = true;
  // 1. Results that waited a whole Update: their frame is over.
  std::vector<TQRewardedAdResult> deliver = std::move(due_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. Looping over the
  // local copy keeps the loop intact if a callback changes the queues.
  due_.clear();
  for (TQRewardedAdResult result : deliver) {
    Record(AdvertFormat::Rewarded, "result", result);
    if (rewardedAdResultCallback) rewardedAdResultCallback(result);
  }
  // 2. The open advert's countdown and the simulated viewer.
  if (showing_ && openedInThisUpdate_) {
    openedInThisUpdate_ = false;
  } else if (showing_) {
    const bool skipper = *showing_ == AdvertFormat::Rewarded && fill_.rewardedResult == TQRewardedAdResult::Skipped;
    // A skipping viewer closes while time remains, giving Skipped. With a countdown of 0 this test
    // fails, and the branch below closes the advert as Finished.
    if (fill_.autoClose && skipper && secondsLeft_ > 0.0f) {
      Close();
    } else {
      // The countdown drops before the button test, so the advert can close in the frame it runs
      // out: 1 second at 0.25 per frame closes on the fourth counted Update.
      secondsLeft_ -= deltaSeconds;
      if (fill_.autoClose && CloseButtonShown()) Close();
    }
  }
  // 3. What this frame produced (before or during this Update) goes out with the next one.
  due_.insert(due_.end(), produced_.begin(), produced_.end());
  produced_.clear();
  inUpdate_ = false;
}

void TQAdvertisementManager::Reset() {
  fill_ = AdvertFill{};
  initialised_ = false;
  bannerUnit_.clear();
  interstitialUnit_.clear();
  rewardedUnit_.clear();
  bannerShown_ = false;
  showing_.reset();
  secondsLeft_ = 0.0f;
  inUpdate_ = false;
  openedInThisUpdate_ = false;
  produced_.clear();
  due_.clear();
  rewardedAdResultCallback = nullptr;
  sinks_.Clear();
}

}  // namespace game
