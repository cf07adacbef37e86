/*
 * Tests the simulated advert manager on its own, driven by hand through Update. Units come from
 * init and availability from the fill; a full-screen advert then opens, counts down in Update and
 * closes by player or by itself. A rewarded result is queued rather than reported at once, and
 * reaches the callback in a later Update. The manager is a singleton, so the fixture resets it,
 * then attaches a sink for events and a callback that notes each result with its Update number.
 */
#include "game/services/TQAdvertisementManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/game/services/AdvertTestUnits.h"

namespace {

using game::AdvertEvent;
using game::AdvertFill;
using game::AdvertFormat;
using game::TQAdvertisementManager;
using game::TQRewardedAdResult;

/// A manager with the test units, every event and every delivered result noted
/// with the number of the Update that delivered it (Updates count from 1).
class AdvertManagerTest : public ::testing::Test {
 protected:
  // Also called again by table tests, for a fresh manager per case.
  void SetUp() override {
    events.clear();
    delivered.clear();
    updates = 0;
    // Reset comes before the sink is attached. Table tests run SetUp several times, and a sink
    // left from the previous case would note each event twice.
    ads().Reset();
    ads().AddSink([this](const AdvertEvent& e) { events.push_back(e); });
    ads().rewardedAdResultCallback = [this](TQRewardedAdResult r) { delivered.push_back({r, updates}); };
  }
  void TearDown() override { ads().Reset(); }

  static TQAdvertisementManager& ads() { return TQAdvertisementManager::Instance(); }
  void Init(const AdvertFill& fill) {
    ads().SetFill(fill);
    ads().init(kRewardedUnits, kBannerUnits, kInterstitialUnits);
  }
  /// One frame's Update; 0.5 s keeps the countdown arithmetic exact.
  void Frame(float seconds = 0.5f) {
    // Counted before the call, so that a callback running inside Update notes the number of that
    // same Update.
    ++updates;
    ads().Update(seconds);
  }
  // Picks out one format's actions in the order they happened, so a test can compare a whole
  // sequence without events from other formats in between.
  std::vector<std::string> Actions(AdvertFormat format) const {
    std::vector<std::string> out;
    for (const AdvertEvent& e : events) {
      if (e.format == format) out.push_back(e.action);
    }
    return out;
  }

  struct Delivery {
    TQRewardedAdResult result;
    int update;
  };
  std::vector<AdvertEvent> events;
  std::vector<Delivery> delivered;
  int updates = 0;
};

TEST_F(AdvertManagerTest, NothingIsReadyBeforeInit) {
  // The fill allows adverts, but no units have been given yet, so both formats stay unavailable.
  // Showing reports "not_ready", while a banner request is made and then ends in "no_fill".
  ads().SetFill(AdvertFill{});
  EXPECT_FALSE(ads().isInterstitialReady());
  EXPECT_FALSE(ads().isRewardedVideoAvailable());
  ads().showRewardedVideo();
  ads().loadBanner();
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_FALSE(ads().IsShowing());
  EXPECT_FALSE(ads().IsBannerShown());
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(Actions(AdvertFormat::Rewarded), (std::vector<std::string>{"not_ready"}));
  EXPECT_EQ(Actions(AdvertFormat::Banner), (std::vector<std::string>{"requested", "no_fill"}));
}

TEST_F(AdvertManagerTest, ReadinessFollowsFillAndUnits) {
  struct Case {
    bool interstitialFill, rewardedFill, withUnits;
    bool interstitialReady, rewardedReady;
  };
  const Case cases[] = {
      {true, true, true, true, true},
      {false, true, true, false, true},
      {true, false, true, true, false},
      {false, false, true, false, false},
      {true, true, false, false, false},  // filled, but no units were configured
  };
  for (const Case& c : cases) {
    // The sink and callback are not attached again here, since only the readiness answers are
    // checked.
    ads().Reset();
    AdvertFill fill;
    fill.interstitial = c.interstitialFill;
    fill.rewarded = c.rewardedFill;
    ads().SetFill(fill);
    if (c.withUnits) {
      ads().init(kRewardedUnits, kBannerUnits, kInterstitialUnits);
    } else {
      ads().init({}, {}, {});
    }
    EXPECT_EQ(ads().isInterstitialReady(), c.interstitialReady) << c.interstitialFill << c.rewardedFill << c.withUnits;
    EXPECT_EQ(ads().isRewardedVideoAvailable(), c.rewardedReady) << c.interstitialFill << c.rewardedFill << c.withUnits;
  }
}

TEST_F(AdvertManagerTest, RewardedWithoutFillIsNotShownAndNeverCalledBack) {
  AdvertFill fill;
  fill.rewarded = false;
  fill.autoClose = true;
  Init(fill);
  ads().showRewardedVideo();
  // 30 Updates of 0.5 s make 15 s, three times the default countdown, so a late result would have
  // shown up by now.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(ads().IsShowing());
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(ads().PendingResults(), 0);
  EXPECT_EQ(Actions(AdvertFormat::Rewarded), (std::vector<std::string>{"not_ready"}));
}

TEST_F(AdvertManagerTest, RewardedResultArrivesOnceInALaterFrame) {
  struct Case {
    TQRewardedAdResult configured;
    int closedAtUpdate;  // 0: never opened
    // Finished closes at Update 10, as 10 x 0.5 s is 5 s, and is delivered at 11. Skipped closes
    // in the first Update and is delivered in the second. Failed never opens: its result is queued
    // by the show call, passed over by Update 1 and delivered at 2.
    int deliveredAtUpdate;
    std::vector<std::string> actions;
  };
  // Shown before the first Update; the countdown is 5 s at 0.5 s per Update.
  const Case cases[] = {
      {TQRewardedAdResult::Finished, 10, 11, {"shown", "closed", "result"}},
      {TQRewardedAdResult::Skipped, 1, 2, {"shown", "closed", "result"}},
      {TQRewardedAdResult::Failed, 0, 2, {"failed", "result"}},
  };
  for (const Case& c : cases) {
    const std::string name(game::RewardedResultName(c.configured));
    SetUp();
    AdvertFill fill;
    fill.autoClose = true;
    fill.rewardedResult = c.configured;
    Init(fill);
    ASSERT_TRUE(ads().isRewardedVideoAvailable()) << name;
    ads().showRewardedVideo();
    EXPECT_EQ(ads().IsShowing(), c.closedAtUpdate != 0) << name;
    // The caller may still be in the middle of its own work, so the callback must not run from
    // within showRewardedVideo.
    EXPECT_TRUE(delivered.empty()) << name << ": called back inside the show call";

    int closedAt = 0;
    for (int i = 0; i < 40; ++i) {
      Frame();
      // For the failed case this records 1, because no advert was ever on screen; that is why the
      // check below skips it.
      if (closedAt == 0 && !ads().IsShowing()) closedAt = updates;
    }
    if (c.closedAtUpdate != 0) {
      EXPECT_EQ(closedAt, c.closedAtUpdate) << name;
    }
    // The 40 Updates run far past the delivery, so a result handed out twice would be caught here.
    ASSERT_EQ(delivered.size(), 1u) << name;
    EXPECT_EQ(delivered[0].result, c.configured) << name;
    EXPECT_EQ(delivered[0].update, c.deliveredAtUpdate) << name;
    EXPECT_EQ(Actions(AdvertFormat::Rewarded), c.actions) << name;
    EXPECT_EQ(events.back().result, c.configured) << name;
    EXPECT_EQ(events.back().unit, kRewardedUnits[0]) << name;
  }
}

TEST_F(AdvertManagerTest, PlayerCloseDecidesBetweenSkippedAndFinished) {
  struct Case {
    int updatesBeforeClose;
    TQRewardedAdResult expected;
  };
  // The limit is the 5 s countdown: 9 Updates make 4.5 s and count as skipped, 10 make the full 5
  // s and count as finished. Waiting longer, as with 25, changes nothing.
  const Case cases[] = {{0, TQRewardedAdResult::Skipped},
                        {9, TQRewardedAdResult::Skipped},  // 0.5 s still to go
                        {10, TQRewardedAdResult::Finished},
                        {25, TQRewardedAdResult::Finished}};
  for (const Case& c : cases) {
    SetUp();
    Init(AdvertFill{});  // no simulated viewer: only the player closes
    ads().showRewardedVideo();
    for (int i = 0; i < c.updatesBeforeClose; ++i) Frame();
    ASSERT_TRUE(ads().IsShowing()) << c.updatesBeforeClose;
    EXPECT_EQ(ads().CloseButtonShown(), c.expected == TQRewardedAdResult::Finished);
    // A rewarded advert accepts a close before its button is up and turns it into a skipped
    // result. An interstitial refuses the same call.
    EXPECT_TRUE(ads().Close());
    EXPECT_FALSE(ads().Close()) << "a second close of the same advert";
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(delivered.size(), 1u) << c.updatesBeforeClose;
    EXPECT_EQ(delivered[0].result, c.expected) << c.updatesBeforeClose;
  }
}

TEST_F(AdvertManagerTest, ResultFromAfterTheFramesUpdateWaitsForTheFrameAfterNext) {
  Init(AdvertFill{});
  // The advert opens before Update 1 and is closed between Updates 1 and 2. Update 2 passes the
  // fresh result over and Update 3 delivers it, so a result never arrives in the first Update
  // after it was queued.
  ads().showRewardedVideo();
  Frame();
  ads().Close();  // say, a button handled after the manager's Update in this frame
  Frame();
  EXPECT_TRUE(delivered.empty()) << "delivered in the frame of the close";
  Frame();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].update, 3);
}

TEST_F(AdvertManagerTest, InterstitialClosesOnlyOnceItsCountdownRanOut) {
  Init(AdvertFill{});
  ASSERT_TRUE(ads().isInterstitialReady());
  ads().showInterstitial();
  ASSERT_EQ(ads().ShowingFormat(), AdvertFormat::Interstitial);
  EXPECT_FALSE(ads().isInterstitialReady()) << "the loaded one is on screen";
  EXPECT_FALSE(ads().isRewardedVideoAvailable()) << "one full-screen advert at a time";
  EXPECT_FLOAT_EQ(ads().SecondsLeft(), 5.0f);
  for (int i = 0; i < 9; ++i) Frame();
  // 5 s less 9 x 0.5 s leaves 0.5 s, so the button is still hidden and the close is refused.
  EXPECT_FLOAT_EQ(ads().SecondsLeft(), 0.5f);
  EXPECT_FALSE(ads().CloseButtonShown());
  EXPECT_FALSE(ads().Close());
  EXPECT_TRUE(ads().IsShowing());
  Frame();
  EXPECT_TRUE(ads().CloseButtonShown());
  EXPECT_TRUE(ads().Close());
  EXPECT_FALSE(ads().IsShowing());
  EXPECT_TRUE(ads().isInterstitialReady()) << "the next one loads once it closed";
  // Three Updates are more than a rewarded result would need to arrive, so an empty list shows
  // that none was queued.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(delivered.empty()) << "interstitials report no result";
  EXPECT_EQ(Actions(AdvertFormat::Interstitial), (std::vector<std::string>{"shown", "closed"}));
}

TEST_F(AdvertManagerTest, InterstitialWithoutFillIsNotShown) {
  AdvertFill fill;
  fill.interstitial = false;
  Init(fill);
  EXPECT_FALSE(ads().isInterstitialReady());
  ads().showInterstitial();
  EXPECT_FALSE(ads().IsShowing());
  EXPECT_EQ(Actions(AdvertFormat::Interstitial), (std::vector<std::string>{"not_ready"}));
}

TEST_F(AdvertManagerTest, AutoCloseClosesTheInterstitialWithItsButton) {
  AdvertFill fill;
  fill.autoClose = true;
  // 1 s at 0.5 s per Update: still open after the first, closed by the second.
  fill.countdownSeconds = 1.0f;
  Init(fill);
  ads().showInterstitial();
  Frame();
  EXPECT_TRUE(ads().IsShowing());
  Frame();
  EXPECT_FALSE(ads().IsShowing());
}

TEST_F(AdvertManagerTest, AdvertOpenedFromTheCallbackStartsCountingNextUpdate) {
  // A skip leads to the next level, whose gate may open an interstitial from inside the callback.
  AdvertFill fill;
  // A failed result needs no advert on screen, so the callback runs after two Updates and the
  // screen is free for the interstitial.
  fill.rewardedResult = TQRewardedAdResult::Failed;
  Init(fill);
  // Replaces the fixture's callback, so it has to note the delivery itself before opening the next
  // advert.
  ads().rewardedAdResultCallback = [this](TQRewardedAdResult r) {
    delivered.push_back({r, updates});
    ads().showInterstitial();
  };
  ads().showRewardedVideo();
  Frame();
  Frame();
  ASSERT_EQ(delivered.size(), 1u);
  ASSERT_EQ(ads().ShowingFormat(), AdvertFormat::Interstitial);
  // The Update that ran the callback must not also take its 0.5 s from the new advert. The full 5
  // s are left, and the next Update brings it to 4.5 s.
  EXPECT_FLOAT_EQ(ads().SecondsLeft(), 5.0f);
  Frame();
  EXPECT_FLOAT_EQ(ads().SecondsLeft(), 4.5f);
}

TEST_F(AdvertManagerTest, BannerShowsWhenItsRequestFills) {
  struct Case {
    bool fill;
    std::vector<std::string> actions;
  };
  // Both cases request twice. Once a banner is up, a second request adds no second "shown";
  // without fill, both requests end in "no_fill".
  const Case cases[] = {{true, {"requested", "shown", "requested"}}, {false, {"requested", "no_fill", "requested", "no_fill"}}};
  for (const Case& c : cases) {
    SetUp();
    AdvertFill fill;
    fill.banner = c.fill;
    Init(fill);
    ads().loadBanner();
    ads().loadBanner();
    EXPECT_EQ(ads().IsBannerShown(), c.fill);
    EXPECT_EQ(Actions(AdvertFormat::Banner), c.actions);
    EXPECT_EQ(events.front().unit, kBannerUnits[0]);
  }
}

TEST_F(AdvertManagerTest, InitHandsEachListToItsFormat) {
  Init(AdvertFill{});
  ads().loadBanner();
  ads().showInterstitial();
  // 10 x 0.5 s runs the countdown out, so the close below is accepted. Otherwise the interstitial
  // would stay up and block the rewarded advert.
  for (int i = 0; i < 10; ++i) Frame();
  ads().Close();
  ads().showRewardedVideo();
  // Guards the loop against passing on an empty or short list. Banner, interstitial and rewarded
  // adverts have all sent events by now.
  ASSERT_GE(events.size(), 4u);
  // The unit lists differ from one another, so a list handed to the wrong format would show up as
  // a wrong unit.
  for (const AdvertEvent& e : events) {
    const std::string& expected = e.format == AdvertFormat::Banner         ? kBannerUnits[0]
                                  : e.format == AdvertFormat::Interstitial ? kInterstitialUnits[0]
                                                                           : kRewardedUnits[0];
    EXPECT_EQ(e.unit, expected) << e.ToJson().dump();
  }
}

TEST_F(AdvertManagerTest, EventJsonNamesFormatActionUnitAndResult) {
  const AdvertEvent event{AdvertFormat::Rewarded, "closed", kRewardedUnits[0], TQRewardedAdResult::Skipped};
  EXPECT_EQ(event.ToJson(), (nlohmann::json{{"format", "rewarded"},
                                            {"action", "closed"},
                                            {"unit", kRewardedUnits[0]},
                                            {"result", "Skipped"}}));
  // An event without a result leaves that key out of the JSON instead of writing null.
  EXPECT_EQ(AdvertEvent({AdvertFormat::Banner, "no_fill", "", std::nullopt}).ToJson(),
            (nlohmann::json{{"format", "banner"}, {"action", "no_fill"}}));
}

}  // namespace
