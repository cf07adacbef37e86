#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/services/AdvertEvent.h"
#include "game/services/AdvertFill.h"
#include "game/services/AdvertFormat.h"
#include "game/services/SinkList.h"
#include "game/services/TQRewardedAdResult.h"

namespace game {

/// The advert manager: banner, interstitial and rewarded adverts over a local,
/// simulated mediation (no network, no SDK). What fills, and how the simulated
/// viewer behaves, is an AdvertFill. An interstitial or rewarded advert is a
/// full-screen state over the game: it counts `countdownSeconds` of game time
/// down, then shows its close button (AdvertOverlay draws it and forwards the
/// button). One full-screen advert at a time; nothing is loaded while one shows.
///
/// Time moves only through Update(), which the game calls once per frame
/// (AdvertOverlay does, in its Update). The rewarded result reaches
/// `rewardedAdResultCallback` exactly once per rewarded advert, from Update,
/// never in the frame that produced it: a result produced before or during a
/// frame's Update is delivered by the next frame's Update; one produced after
/// it (a later component, a button in OnGui), by the Update of the frame after
/// that. Main thread only.
///
/// The lower-case operations are the interface the game's ad facade uses.
class TQAdvertisementManager {
 public:
  using ResultCallback = std::function<void(TQRewardedAdResult)>;
  using Sink = SinkList<AdvertEvent>::Sink;

  static TQAdvertisementManager& Instance();

  /// Takes the advert units (the first entry of each list is used) and starts
  /// "loading": from now on a format whose fill is on and whose list is not
  /// empty has an advert ready. Calling it again replaces the units.
  void init(const std::vector<std::string>& rewardedVideoAdUnits, const std::vector<std::string>& bannerAdUnits,
            const std::vector<std::string>& interstitialAdUnits);
  /// Called once after each rewarded advert, from Update (see above). May be empty.
  ResultCallback rewardedAdResultCallback;

  /// Requests the banner and shows it when the request fills; no result.
  void loadBanner();
  /// True only when an interstitial can be shown now.
  bool isInterstitialReady() const;
  /// Opens the loaded interstitial; records "not_ready" and does nothing when none is.
  void showInterstitial();
  /// True only when a rewarded advert can be shown now (also when it is set
  /// up to fail: the mediation cannot know before it plays).
  bool isRewardedVideoAvailable() const;
  /// Opens the rewarded advert, or fails to play it (result Failed), as the
  /// fill says; records "not_ready" and does nothing when none is available.
  void showRewardedVideo();

  /// Advances an open advert's countdown by `deltaSeconds` of game time,
  /// closes it if the simulated viewer would, and delivers due results.
  void Update(float deltaSeconds);

  /// The player (or the overlay's close button) closes the open advert. An
  /// interstitial closes only once its close button shows. A rewarded advert
  /// closes at any time: before the end of its countdown as Skipped, after it
  /// as Finished. Returns whether an advert closed.
  bool Close();

  bool IsInitialised() const { return initialised_; }
  /// Whether a full-screen advert is open, and which.
  bool IsShowing() const { return showing_.has_value(); }
  std::optional<AdvertFormat> ShowingFormat() const { return showing_; }
  /// Seconds left on the open advert's countdown; 0 when none is open or it has run out.
  float SecondsLeft() const;
  /// Whether the open advert's close button is showing (its countdown ran out).
  bool CloseButtonShown() const { return showing_.has_value() && secondsLeft_ <= 0.0f; }
  bool IsBannerShown() const { return bannerShown_; }
  /// Results produced and not yet delivered.
  int PendingResults() const { return static_cast<int>(produced_.size() + due_.size()); }

  /// Changes what fills from now on; an advert already open stays open.
  void SetFill(const AdvertFill& fill) { fill_ = fill; }
  const AdvertFill& Fill() const { return fill_; }

  int AddSink(Sink sink) { return sinks_.Add(std::move(sink)); }
  void RemoveSink(int id) { sinks_.Remove(id); }

  /// Back to a fresh manager: not initialised, default fill, no callback, no
  /// open advert, no pending result, no sinks (tests; a new run).
  void Reset();

 private:
  const std::string& UnitOf(AdvertFormat format) const;
  bool Ready(AdvertFormat format, bool filled) const;
  void Record(AdvertFormat format, const char* action, std::optional<TQRewardedAdResult> result = std::nullopt);
  void Open(AdvertFormat format);

  AdvertFill fill_;
  bool initialised_ = false;
  std::string bannerUnit_, interstitialUnit_, rewardedUnit_;
  bool bannerShown_ = false;
  std::optional<AdvertFormat> showing_;
  float secondsLeft_ = 0.0f;
  bool inUpdate_ = false;
  // Opened from a result callback inside Update: its countdown starts with the next Update.
  bool openedInThisUpdate_ = false;
  // Results wait one Update in `produced_`, then one more in `due_`, so none
  // is delivered in the frame it came from (see the class comment).
  std::vector<TQRewardedAdResult> produced_;
  std::vector<TQRewardedAdResult> due_;
  SinkList<AdvertEvent> sinks_;
};

}  // namespace game
