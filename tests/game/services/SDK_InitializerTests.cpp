#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "game/core/Coin.h"
#include "game/services/AccountConfig.h"
#include "game/services/SDK_Initializer.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game::testing {
namespace {

class SDK_InitializerTest : public GameFixture {
 protected:
  /// Full-screen adverts shown so far, by format name.
  int Shown(const std::string& format) const {
    // The inner comparison yields 0 or 1 and is added to the count. Events without a format fall
    // back to an empty text and so do not match a real name.
    int n = 0;
    for (const AdvertEvent& e : adverts) n += e.ToJson().value("format", "") == format && e.ToJson()["action"] == "shown";
    return n;
  }
  void BootWithAdverts(AdvertFill fill, GameBootOptions options = {}) {
    // Adverts close by themselves here, whatever the caller's fill says, and the fill replaces the
    // one in options. The sink is attached after Boot, so events from start-up, such as the first
    // banner request, are not in the list.
    fill.autoClose = true;
    options.adverts = fill;
    Boot(options);
    advertSink = TQAdvertisementManager::Instance().AddSink([this](const AdvertEvent& e) { adverts.push_back(e); });
  }
  /// Lets a full-screen advert run its course and its result arrive.
  void WatchAdvert() { Seconds(fillSeconds + 0.5f); }
  void TearDown() override {
    // The manager is a singleton that outlives the fixture, and the sink captures this fixture, so
    // it must be removed first.
    TQAdvertisementManager::Instance().RemoveSink(advertSink);
    GameFixture::TearDown();
  }

  std::vector<AdvertEvent> adverts;
  int advertSink = -1;
  // Has to match the countdown of a default AdvertFill, or WatchAdvert would return while the
  // advert is still up.
  float fillSeconds = 5.0f;
};

TEST_F(SDK_InitializerTest, AdvertUnitsComeFromTheAccountConfiguration) {
  BootWithAdverts({});
  SDK_Initializer& sdk = *SDK_Initializer::instance;
  ASSERT_EQ(sdk.BannerAdUnits().size(), 1u);
  EXPECT_TRUE(AccountConfig::IsAdvertUnit(sdk.BannerAdUnits()[0]));
  EXPECT_TRUE(TQAdvertisementManager::Instance().IsBannerShown()) << "requested during start-up";
  EXPECT_TRUE(log.Contains("ShowBanner called!"));
}

TEST_F(SDK_InitializerTest, InterstitialNotLoadedStaysDue) {
  AdvertFill fill;
  fill.interstitial = false;
  BootWithAdverts(fill);
  // Set by hand, so the test need not wait for the timer. With no fill the flag must stay set,
  // leaving the interstitial due at the next chance.
  Game().isInterstitialReady = true;
  Game().FailRestartLevel();
  EXPECT_TRUE(Game().isInterstitialReady);
  EXPECT_TRUE(log.Contains("ShowInterstitial called!"));
  EXPECT_FALSE(log.Contains("Interstitial is ready!"));
  EXPECT_EQ(Shown("interstitial"), 0);
}

TEST_F(SDK_InitializerTest, InterstitialIsForcedWhenLeavingTheStartLevelAndThenPacedByTheTimer) {
  BootWithAdverts({}, {.remote = {{"interstitial_freq_seconds", "2"}}});
  // Level 1: the timer does not count yet.
  StartStage();
  Seconds(3.0f);
  EXPECT_EQ(Game().interstitialCounter, 0.0f);
  Ui().OnLevelCompleted();
  Game().NextLevel();  // leaving level 1: nothing is due
  EXPECT_EQ(Shown("interstitial"), 0);
  StartStage();
  Ui().OnLevelCompleted();
  Game().NextLevel();  // leaving level 2 = the start level: forced
  EXPECT_EQ(Shown("interstitial"), 1);
  EXPECT_FALSE(Game().isInterstitialReady);
  EXPECT_FALSE(Game().isInterstitialCounting) << "the cycle restarts at the next stage start";
  WatchAdvert();
  StartStage();
  EXPECT_TRUE(Game().isInterstitialCounting);
  // The configured wait is 2 s, so 2.5 s of counting is enough to make the next one due.
  Seconds(2.5f);
  EXPECT_TRUE(Game().isInterstitialReady);
  Ui().OnLevelFailed();
  Game().FailRestartLevel();
  EXPECT_EQ(Shown("interstitial"), 2);
}

TEST_F(SDK_InitializerTest, TheGameUnderAnAdvertDoesNotSeeTheFinger) {
  AdvertFill fill;
  fill.autoClose = false;
  // Stored level 1 is an index, shown to the player as level 2. That is the start level, so
  // leaving it forces an interstitial and the next start is logged as level 3.
  Boot({.settings = {{"Level", 1}}, .adverts = fill});
  advertSink = TQAdvertisementManager::Instance().AddSink([this](const AdvertEvent& e) { adverts.push_back(e); });
  StartStage();
  Ui().OnLevelCompleted();
  Game().NextLevel();  // leaving the start level: the interstitial comes up
  ASSERT_TRUE(TQAdvertisementManager::Instance().IsShowing());
  Tap();
  Seconds(0.5f);
  EXPECT_FALSE(Joints().ready) << "a tap on the advert does not start the level under it";
  EXPECT_EQ(CountAnalytics("level_started", 3), 0);
  // The countdown is 5 s and half a second has gone, so the close button is up by the end of this
  // wait.
  Seconds(5.0f);
  engine::SceneObject& close = runtime->Main().GetTransform().Find("Canvas/AdvertPanel/Close")->GetSceneObject();
  const auto rect = runtime->Ui().ScreenRect(close);
  ASSERT_TRUE(rect);
  // The rectangle holds x, y, width and height, so this taps the middle of the button.
  Tap({(*rect).x + (*rect).z / 2, (*rect).y + (*rect).w / 2});
  EXPECT_FALSE(TQAdvertisementManager::Instance().IsShowing());
  EXPECT_FALSE(Joints().ready) << "nor does the tap that closes it";
  StartStage();
  EXPECT_EQ(CountAnalytics("level_started", 3), 1);
}

TEST_F(SDK_InitializerTest, ZeroFrequencyMakesEveryLevelChangeShowOne) {
  BootWithAdverts({}, {.remote = {{"interstitial_freq_seconds", "0"}}, .settings = {{"Level", 4}}});
  for (int i = 1; i <= 3; ++i) {
    // With a wait of 0 s, a started stage and one frame are enough to make an interstitial due.
    // Watching it to the end matters, as a second one cannot open while the first is showing.
    StartStage();
    Frame();
    Game().RestartLevel();
    EXPECT_EQ(Shown("interstitial"), i);
    WatchAdvert();
  }
}

TEST_F(SDK_InitializerTest, RewardedResultsDecideTheSkip) {
  struct Case {
    TQRewardedAdResult result;
    bool skips;
    bool resetsWait;
    const char* line;
  };
  // A failed advert still grants the skip but leaves the interstitial wait running; only a
  // finished one does both. A skipped one does neither.
  const Case cases[] = {
      {TQRewardedAdResult::Finished, true, true, "Rewarded finished!"},
      {TQRewardedAdResult::Skipped, false, false, "Rewarded skipped!"},
      {TQRewardedAdResult::Failed, true, false, nullptr},
  };
  for (const Case& c : cases) {
    Reset();
    adverts.clear();
    AdvertFill fill;
    fill.rewardedResult = c.result;
    BootWithAdverts(fill, {.settings = {{"Level", 3}}});
    StartStage();
    // Starting from 7 makes the two outcomes easy to tell apart: below 1 after a reset, at least 7
    // without one.
    Game().interstitialCounter = 7.0f;
    Game().isInterstitialReady = true;
    Game().SkipLevel();
    WatchAdvert();
    const int name = static_cast<int>(c.result);
    EXPECT_EQ(Game().currentLevelIndex, c.skips ? 4 : 3) << name;
    EXPECT_EQ(CountAnalytics("level_skipped", 4), c.skips ? 1 : 0) << name;
    EXPECT_EQ(Coin::Get(runtime->Settings()), c.skips ? 100 : 0) << name;
    if (c.resetsWait) {
      EXPECT_FALSE(Game().isInterstitialReady) << name;
      EXPECT_LT(Game().interstitialCounter, 1.0f) << name;
    } else {
      EXPECT_GE(Game().interstitialCounter, 7.0f) << name;
    }
    if (c.line) {
      EXPECT_TRUE(log.Contains(c.line)) << name;
    }
    if (c.skips) {
      EXPECT_TRUE(log.Contains("Kestrum level skipped: 4")) << name;
    }
  }
}

TEST_F(SDK_InitializerTest, SkippingTheStartLevelWithAWatchedAdvertShowsNoInterstitialAfterIt) {
  // Level 2 is the start level: leaving it forces an interstitial, unless the
  // player leaves it by watching a rewarded advert to its end.
  struct Case {
    TQRewardedAdResult result;
    int interstitials;
  };
  const Case cases[] = {{TQRewardedAdResult::Finished, 0}, {TQRewardedAdResult::Failed, 1}};
  for (const Case& c : cases) {
    Reset();
    adverts.clear();
    AdvertFill fill;
    fill.rewardedResult = c.result;
    BootWithAdverts(fill, {.settings = {{"Level", 1}}});
    StartStage();
    Game().SkipLevel();
    WatchAdvert();
    const int name = static_cast<int>(c.result);
    EXPECT_EQ(Game().currentLevelIndex, 2) << name;
    EXPECT_EQ(Shown("interstitial"), c.interstitials) << name;
    EXPECT_FALSE(Game().isInterstitialReady) << name;
    EXPECT_FALSE(Game().isInterstitialCounting) << name << ": the cycle restarts at the next stage start";
    StartStage();
    EXPECT_TRUE(Game().isInterstitialCounting) << name;
  }
}

TEST_F(SDK_InitializerTest, MinimumGapHoldsAnInterstitialBackAndKeepsItDue) {
  // Due on every frame (frequency 0), so only the gap stands in the way.
  BootWithAdverts({}, {.remote = {{"interstitial_freq_seconds", "0"}, {"interstitial_min_gap_seconds", "120"}},
                       .settings = {{"Level", 4}}});
  EXPECT_EQ(SDK_Initializer::instance->MinGapSeconds(), 120);
  StartStage();
  Frame();
  Game().RestartLevel();
  EXPECT_EQ(Shown("interstitial"), 1) << "the first has nothing to wait for";
  WatchAdvert();
  StartStage();
  Seconds(60.0f);
  Game().RestartLevel();
  EXPECT_EQ(Shown("interstitial"), 1);
  EXPECT_TRUE(Game().isInterstitialReady) << "held back, it stays due";
  EXPECT_TRUE(log.Contains("Interstitial held back: under 120 s since the last advert"));
  StartStage();
  Seconds(55.0f);
  Game().RestartLevel();
  EXPECT_EQ(Shown("interstitial"), 2) << "120 s after the last one opened";
}

TEST_F(SDK_InitializerTest, MinimumGapCountsFromTheEndOfAWatchedRewardedAdvert) {
  struct Case {
    TQRewardedAdResult result;
    int interstitials;  // right after the advert closed
  };
  // Closed early or watched to the end, the player has just sat through one;
  // a rewarded advert that failed to play showed nothing.
  const Case cases[] = {
      {TQRewardedAdResult::Finished, 0}, {TQRewardedAdResult::Skipped, 0}, {TQRewardedAdResult::Failed, 1}};
  for (const Case& c : cases) {
    Reset();
    adverts.clear();
    AdvertFill fill;
    fill.rewardedResult = c.result;
    BootWithAdverts(fill, {.remote = {{"interstitial_freq_seconds", "0"}, {"interstitial_min_gap_seconds", "120"}},
                           .settings = {{"Level", 6}}});
    StartStage();
    Game().SkipLevel();
    WatchAdvert();
    const int name = static_cast<int>(c.result);
    StartStage();
    Frame();
    Game().RestartLevel();
    EXPECT_EQ(Shown("interstitial"), c.interstitials) << name;
  }
}

TEST_F(SDK_InitializerTest, NegativeMinimumGapIsNamedAndMeansNone) {
  BootWithAdverts({}, {.remote = {{"interstitial_min_gap_seconds", "-5"}}});
  EXPECT_EQ(SDK_Initializer::instance->MinGapSeconds(), 0);
  EXPECT_TRUE(log.Contains("remote config: interstitial_min_gap_seconds: -5 is negative; no minimum gap between adverts"));
}

TEST_F(SDK_InitializerTest, RewardedAdvertLooksApartFromAnInterstitialAndSaysWhatItGives) {
  AdvertFill fill;
  fill.autoClose = false;
  Boot({.settings = {{"Level", 1}}, .adverts = fill});
  engine::SceneObject& panel = runtime->Main().GetTransform().Find("Canvas/AdvertPanel")->GetSceneObject();
  auto* background = panel.GetComponent<engine::Image>();
  auto* title = runtime->Main().GetTransform().Find("Canvas/AdvertPanel/Title")->GetSceneObject().GetComponent<engine::TextLabel>();
  ASSERT_TRUE(background && title);
  StartStage();
  Ui().OnLevelCompleted();
  Game().NextLevel();  // leaving the start level: an interstitial
  Frame();
  ASSERT_EQ(TQAdvertisementManager::Instance().ShowingFormat(), AdvertFormat::Interstitial);
  const glm::vec4 interstitialColor = background->Color();
  const std::string interstitialTitle = title->Text();
  Seconds(6.0f);
  TQAdvertisementManager::Instance().Close();
  Frame();
  StartStage();
  Game().SkipLevel();
  Frame();
  ASSERT_EQ(TQAdvertisementManager::Instance().ShowingFormat(), AdvertFormat::Rewarded);
  EXPECT_NE(background->Color(), interstitialColor);
  EXPECT_NE(title->Text(), interstitialTitle);
  EXPECT_NE(title->Text().find("Skip this level"), std::string::npos) << title->Text();
  EXPECT_NE(title->Text().find("+100 coins"), std::string::npos) << title->Text();
}

TEST_F(SDK_InitializerTest, NoRewardedAdvertMeansNothingHappens) {
  AdvertFill fill;
  fill.rewarded = false;
  BootWithAdverts(fill);
  Game().SkipLevel();
  WatchAdvert();
  // Without fill the skip request ends at the availability check, so no result comes back and the
  // level stays at 0.
  EXPECT_EQ(Game().currentLevelIndex, 0);
  EXPECT_TRUE(log.Contains("ShowRewarded called!"));
  EXPECT_FALSE(log.Contains("Rewarded is available!"));
  EXPECT_TRUE(analytics.empty());
}

}  // namespace
}  // namespace game::testing
