/*
 * Checks how long the skip button stays unclickable after it is enabled. Each test boots a game
 * through the fixture, advances it in frames or seconds, and reads the FadeGroup and Button that
 * sit on one scene object. The fade group's alpha and interactable flag decide the expectations,
 * and Button's Click() must agree with them.
 */
#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/ui/Button.h"
#include "game/ui/SkipButton.h"

namespace game::testing {
namespace {

class SkipButtonTest : public GameFixture {
 protected:
  engine::SceneObject& Skip() { return Ui().skipButton->GetSceneObject(); }
  engine::FadeGroup& Group() { return *Skip().GetComponent<engine::FadeGroup>(); }
  engine::Button& Press() { return *Skip().GetComponent<engine::Button>(); }
};

TEST_F(SkipButtonTest, ClicksInTheFirstTwoSecondsDoNothing) {
  struct Case {
    const char* name;
    bool enableAgain;  // false: the scene's own call when the play button shows
  };
  for (const Case c : {Case{"scene wiring at start", false}, Case{"Enable() mid-level", true}}) {
    Reset();
    Boot();
    if (c.enableAgain) {
      Seconds(3.0f);
      ASSERT_TRUE(Group().Interactable()) << c.name;
      Ui().skipButton->Enable();
    }
    // No frame has run since the button was enabled, so the drop to alpha 0 has to happen inside
    // the call, even from the fully shown state the second case starts in.
    EXPECT_EQ(Group().Alpha(), 0.0f) << c.name;
    // 1.5 s of waiting and about 0.5 s of fading in at 60 frames a second.
    const int untilClickable = static_cast<int>(1.95f / kFrame);
    // At 1/60 s a frame this is about 117 tries. Each click comes before its frame, so the first
    // one falls at time zero.
    for (int i = 0; i < untilClickable; ++i) {
      ASSERT_FALSE(Press().Click()) << c.name << ": clicked at frame " << i;
      Frame();
    }
    EXPECT_GT(Group().Alpha(), 0.9f) << c.name << ": it has been fading in";
    EXPECT_EQ(Game().currentLevelIndex, 0);
    // About 117 frames plus these 4 pass the 120 that make 2 s, so the fade has to be finished.
    Frames(4);
    EXPECT_EQ(Group().Alpha(), 1.0f) << c.name;
    EXPECT_TRUE(Group().Interactable()) << c.name;
    EXPECT_TRUE(Press().IsInteractable()) << c.name;
  }
}

TEST_F(SkipButtonTest, AlreadyFullyVisibleWhenTheWaitEndsIsClickableAtOnce) {
  struct Case {
    bool raisedMeanwhile;
    bool interactableAfterWait;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    Reset();
    Boot();
    Ui().skipButton->Enable();
    Seconds(1.0f);
    if (c.raisedMeanwhile) Group().SetAlpha(1.0f);
    // The wait ends in the first frame at or past 1.5 s.
    Frames(static_cast<int>(0.5f / kFrame + 0.5f) + 1);
    // 60 frames and then 31 more make 91, about 1.52 s. The wait is over by then but the 0.5 s
    // fade has barely begun, so only a group already at alpha 1 can be interactable.
    EXPECT_EQ(Group().Interactable(), c.interactableAfterWait) << "raised " << c.raisedMeanwhile;
  }
}

TEST_F(SkipButtonTest, EachLevelPreparationHidesItAgain) {
  Boot();
  StartStage();
  Seconds(2.5f);
  ASSERT_TRUE(Group().Interactable());
  Ui().OnLevelCompleted();
  Game().NextLevel();
  Frame();
  EXPECT_EQ(Group().Alpha(), 0.0f);
  EXPECT_FALSE(Press().IsInteractable());
  // Longer than the 2 s of wait and fade, counted afresh from the new level and not from the first
  // enabling.
  Seconds(2.2f);
  EXPECT_TRUE(Press().IsInteractable());
}

}  // namespace
}  // namespace game::testing
