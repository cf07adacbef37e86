/*
 * Follows the UI handler through a stage: boot, stage start, outcome, result panel and the next or
 * repeated level. The tests call the handler and the game controller directly, let frames pass for
 * fades and delays, then compare panels, analytics, flags and saved values. An outcome report
 * counts only while Joints().ready is true, which comes after the play button's fade and hold, so
 * most tests call StartStage() before reporting. Skipping a level is the exception and works
 * without it.
 */
#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/TextLabel.h"
#include "game/core/Coin.h"
#include "game/services/AccountConfig.h"

namespace game::testing {
namespace {

class UIHandlerTest : public GameFixture {
 protected:
  // Reads the object's own active flag, not its alpha, so a panel counts as shown as soon as it is
  // switched on, even if it is still fading in.
  bool Shown(engine::FadeGroup* panel) { return panel->GetSceneObject().ActiveSelf(); }
};

TEST_F(UIHandlerTest, RemoteValuesAreReadAndLoggedAtStart) {
  Boot({.remote = {{"interstitial_freq_seconds", "45"}, {"interstitial_start_level", "3"},
                   {"skip_shake_seconds", "x"}}});
  EXPECT_EQ(Game().interstitialFreqSeconds, 45);
  EXPECT_EQ(Game().interstitialStartLevel, 3);
  EXPECT_EQ(Ui().skipShakeTime, 30.0f) << "a non-number keeps the default";
  EXPECT_TRUE(log.Contains("Interstitial Freq Seconds:45"));
  EXPECT_TRUE(log.Contains("Interstitial Start Level:3"));
  EXPECT_TRUE(log.Contains("Skip Shake Time:30"));
}

TEST_F(UIHandlerTest, FirstOutcomeOfAStageWins) {
  struct Case {
    bool completeFirst;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    Reset();
    Boot();
    // Without a started stage both reports would be ignored and neither order would show a winner.
    StartStage();
    if (c.completeFirst) {
      Ui().OnLevelCompleted();
      Ui().OnLevelFailed();
    } else {
      Ui().OnLevelFailed();
      Ui().OnLevelCompleted();
    }
    EXPECT_EQ(Shown(Ui().stageCompleted.Get()), c.completeFirst);
    EXPECT_EQ(Shown(Ui().stageFailed.Get()), !c.completeFirst);
    EXPECT_EQ(CountAnalytics("level_completed", 1), c.completeFirst ? 1 : 0);
    EXPECT_EQ(CountAnalytics("level_failed", 1), c.completeFirst ? 0 : 1);
    EXPECT_FALSE(Joints().ready);
    // The index moves on with the completion itself, before NextLevel() is called; a failure
    // leaves it at 0.
    EXPECT_EQ(Game().currentLevelIndex, c.completeFirst ? 1 : 0);
  }
}

TEST_F(UIHandlerTest, ReportsBeforeThePlayButtonHasFadedOutAreIgnored) {
  Boot();
  Tap();  // starts the stage: the play button fades out, then holds 0.2 s
  Ui().OnLevelCompleted();
  EXPECT_FALSE(Shown(Ui().stageCompleted.Get()));
  // Run until the fade has reached 0 but the hold has not ended.
  for (int i = 0; i < 120 && Ui().playButton->Alpha() > 0.0f; ++i) Frame();
  // The loop above gives up after 120 frames, so a fade that never reaches 0 fails here instead of
  // hanging the test.
  ASSERT_EQ(Ui().playButton->Alpha(), 0.0f);
  Ui().OnLevelFailed();
  EXPECT_FALSE(Shown(Ui().stageFailed.Get()));
  EXPECT_FALSE(Joints().ready);
  // Outlasts the 0.2 s hold, after which the joints become ready and the play button's object is
  // switched off.
  Seconds(0.25f);
  EXPECT_TRUE(Joints().ready);
  EXPECT_FALSE(Ui().playButton->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(Ui().playButton->Interactable());
  // A single event in total shows that neither early report sent a level_completed or
  // level_failed.
  EXPECT_TRUE(analytics.size() == 1 && analytics[0].type == "level_started");
}

TEST_F(UIHandlerTest, MilestonesAreTrackedOnlyAtTheirLevels) {
  struct Case {
    int index;
    const char* token;  // name in the account configuration, or null
  };
  // Indexes count from 0, so index 9 is level 10. Indexes 10 and 59 (levels 11 and 60) show that
  // neither the level after a milestone nor every tenth level is tracked.
  const Case cases[] = {{9, "lvl10"}, {10, nullptr}, {19, "lvl20"}, {49, "lvl50"}, {59, nullptr}, {0, nullptr}};
  for (const Case& c : cases) {
    Reset();
    // The saved "Level" setting makes the game open at that index without playing the levels
    // before it.
    Boot({.settings = {{"Level", c.index}}});
    StartStage();
    const auto& tracked = runtime->Attribution().Tracked();
    if (c.token) {
      ASSERT_EQ(tracked.size(), 1u) << "index " << c.index;
      EXPECT_EQ(tracked[0].Token(), AccountConfig::Current().AttributionToken(c.token));
      // Guards the comparison above, which would also pass if the token were empty on both sides.
      EXPECT_FALSE(tracked[0].Token().empty());
    } else {
      EXPECT_TRUE(tracked.empty()) << "index " << c.index;
    }
  }
}

TEST_F(UIHandlerTest, RetryAfterAFailureAndRestartSendNoLevelStart) {
  Boot();
  StartStage();
  Ui().OnLevelFailed();
  Game().FailRestartLevel();
  StartStage();
  EXPECT_EQ(CountAnalytics("level_started", 1), 1) << "only the first start";
  // The failed flag outlives FailRestartLevel() and is cleared by the stage start, which is how
  // that start can tell a retry from a first attempt. The restarted flag below behaves the same
  // way.
  EXPECT_FALSE(Game().IsLevelFailed());
  Game().RestartLevel();
  StartStage();
  EXPECT_EQ(CountAnalytics("level_started", 1), 1);
  EXPECT_FALSE(Game().IsLevelRestarted());
  Ui().OnLevelCompleted();
  Game().NextLevel();
  StartStage();
  // The next level sends its own start event, so the flags of the earlier retries have not
  // silenced it.
  EXPECT_EQ(CountAnalytics("level_started", 2), 1);
}

TEST_F(UIHandlerTest, StageStartArmsTheIntervalTimerOnlyWhenNeitherDueNorCounting) {
  Boot();
  // Both flags are set by hand, so the result depends only on what the stage start does with them.
  Game().isInterstitialCounting = false;
  Game().isInterstitialReady = true;
  StartStage();
  EXPECT_FALSE(Game().isInterstitialCounting) << "due: the timer stays stopped";
  // Now neither flag is set, the one combination in which a stage start has to begin counting.
  Game().isInterstitialReady = false;
  Game().RestartLevel();
  StartStage();
  EXPECT_TRUE(Game().isInterstitialCounting);
}

TEST_F(UIHandlerTest, SkipButtonShakesAfterTheRemoteDelayAndANewStartPostponesIt) {
  Boot({.remote = {{"skip_shake_seconds", "5"}}});
  engine::Animator& shake = *Ui().skipButtonAnim;
  StartStage();
  Seconds(4.0f);
  EXPECT_FALSE(shake.Enabled());
  Game().RestartLevel();
  StartStage();
  // 8 s have passed since the first start, more than the 5 s delay. A delay still running from
  // that start would have set off the shake by now.
  Seconds(4.0f);
  EXPECT_FALSE(shake.Enabled()) << "the restart's stage start began the delay again";
  // 4 s and 1.5 s make 5.5 s since the second start, just past the delay.
  Seconds(1.5f);
  EXPECT_TRUE(shake.Enabled());
  Ui().OnLevelFailed();
  EXPECT_FALSE(shake.Enabled());
}

TEST_F(UIHandlerTest, FadeAlreadyAtItsTargetCallsBackAfterTheHold) {
  Boot();
  engine::FadeGroup& group = *Ui().playButton;
  ASSERT_EQ(group.Alpha(), 1.0f);
  bool called = false;
  // The group is already at alpha 1, so there is nothing to fade. The callback must still wait for
  // the 0.2 s hold: not yet at 0.15 s, done by 0.25 s.
  Ui().FadeIn(&group, [&] { called = true; });
  Seconds(0.15f);
  EXPECT_FALSE(called);
  Seconds(0.1f);
  EXPECT_TRUE(called);
  EXPECT_EQ(group.Alpha(), 1.0f);
}

TEST_F(UIHandlerTest, SkipWithoutAdvertCompletesEvenWhileNotReady) {
  Boot();
  ASSERT_FALSE(Joints().ready);
  // No stage has been started, so OnLevelCompleted() would be ignored at this point. The skip
  // still has to count as a completion, pay the coins and move the index on.
  Ui().OnLevelSkipped();
  EXPECT_EQ(CountAnalytics("level_completed", 1), 1);
  EXPECT_EQ(Coin::Get(runtime->Settings()), 100);
  EXPECT_EQ(Game().currentLevelIndex, 1);
  Frame();
  EXPECT_EQ(Level()->Name(), "Level 2");
  EXPECT_EQ(Ui().levelCountText->Text(), "Level 2");
}

TEST_F(UIHandlerTest, ResultPanelButtonsAreWiredToTheGame) {
  Boot();
  StartStage();
  Ui().OnLevelCompleted();
  Seconds(1.0f);
  // Clicks go through the runtime's UI to the button found by its scene path, so this covers the
  // wiring in the content as well as the handler.
  ASSERT_TRUE(runtime->Ui().Click(runtime->Main().GetTransform().Find("Canvas/StageCompleted/Next")->GetSceneObject()));
  Frame();
  EXPECT_EQ(Level()->Name(), "Level 2");
  StartStage();
  Ui().OnLevelFailed();
  Seconds(1.0f);
  ASSERT_TRUE(runtime->Ui().Click(runtime->Main().GetTransform().Find("Canvas/StageFailed/Retry")->GetSceneObject()));
  Frame();
  // The failure did not move the index on, so the retry prepares the same level again.
  EXPECT_EQ(Level()->Name(), "Level 2");
  EXPECT_TRUE(Game().IsLevelFailed()) << "a retry keeps the failed flag until the next stage start";
}

}  // namespace
}  // namespace game::testing
