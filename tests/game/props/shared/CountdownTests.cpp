// The countdown shared by the timed props, shown through the UFO (whose zero
// action is the plainest: fade, fail, lift the hips).
#include <gtest/gtest.h>

#include "../PropFixture.h"
#include "game/character/Emoji.h"
#include "game/props/shared/Countdown.h"
#include "game/props/goals/DistanceChecker.h"
#include "game/props/timed/UFO.h"

namespace game::testing {
namespace {

TEST(CountdownText, MinutesAndSecondsCutTowardZero) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {{75.0f, "01:15"}, {9.0f, "00:09"},   {2.5f, "00:02"},     {0.9f, "00:00"},
                        {0.0f, "00:00"},  {-0.5f, "00:00"},  {-7.0f, "00:00"},    {3599.0f, "59:59"},
                        {3600.0f, "00:00"}, {3661.0f, "01:01"}, {59.9996f, "01:00"}, {59.9994f, "00:59"}};
  for (const Case& c : cases) EXPECT_EQ(Countdown::Text(c.seconds), c.text) << c.seconds;
}

class CountdownTest : public PropFixture {
 protected:
  static constexpr int kTick = 60;  // frames per second of game time

  /// A UFO over a hip body, with its own counter panel; set up in the next frame.
  UFO& MakeUfo(float time) {
    engine::SceneObject& ship = Object("Ship");
    shipObject = &ship;
    engine::SceneObject& hips = Object("Hips");
    auto& body = hips.AddComponent<engine::RigidBody>();
    body.SetUseGravity(false);
    body.SetKinematic(false);
    hipsBody = &body;
    auto& ufo = Object("UFO", "Untagged", &ship).AddComponent<UFO>();
    label = &CounterText();
    ufo.counterText = label;
    ufo.canvasGroup = label->GetSceneObject().GetComponent<engine::FadeGroup>();
    ufo.hips = &body;
    ufo.time = time;
    return ufo;
  }
  bool Lifted() const { return hipsBody->IsKinematic(); }

  engine::SceneObject* shipObject = nullptr;
  engine::RigidBody* hipsBody = nullptr;
  engine::TextLabel* label = nullptr;
};

TEST_F(CountdownTest, StartAtZeroOrBelowRunsTheZeroActionAtOnce) {
  for (const float start : {0.0f, -1.0f}) {
    SCOPED_TRACE(start);
    Reset();
    Boot();
    Frame();
    UFO& ufo = MakeUfo(start);
    Frame();
    EXPECT_TRUE(Lifted()) << "the motion starts before the stage";
    EXPECT_EQ(Failed(), 0) << "the failure is ignored: the stage is not running";
    EXPECT_EQ(label->Text(), "00:00");
    EXPECT_EQ(ufo.RunningRoutines(), 1) << "the countdown ended; the lift runs";
    Frame();
    EXPECT_LT(ufo.canvasGroup->Alpha(), 1.0f) << "the panel fades out";
  }
}

TEST_F(CountdownTest, TicksShowTheValueBeforeTheirSubtraction) {
  StartStage();
  UFO& ufo = MakeUfo(2.5f);
  Frame();  // set-up: first tick
  struct Tick {
    const char* text;
    float time;
    bool lifted;
  };
  const Tick ticks[] = {{"00:02", 1.5f, false}, {"00:01", 0.5f, false}, {"00:00", -0.5f, false}, {"00:00", -0.5f, true}};
  for (const Tick& t : ticks) {
    EXPECT_EQ(label->Text(), t.text);
    EXPECT_FLOAT_EQ(ufo.time, t.time);
    EXPECT_EQ(Lifted(), t.lifted);
    Frames(kTick - 1);
    EXPECT_EQ(label->Text(), t.text) << "nothing changes between ticks";
    Frame();
  }
  EXPECT_EQ(Failed(), 1);
}

TEST_F(CountdownTest, WaitsWithoutSubtractingWhileTheStageIsNotRunning) {
  UFO& ufo = MakeUfo(3600.0f);
  Frame();
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(ufo.time, 3600.0f);
  EXPECT_EQ(label->Text(), "00:00") << "whole hours are dropped";
  StartStage();
  Seconds(2.0f);
  EXPECT_LT(ufo.time, 3600.0f);
  EXPECT_EQ(label->Text(), "59:59");
}

TEST_F(CountdownTest, WinningBeforeZeroFreezesTheCountdown) {
  StartStage();
  UFO& ufo = MakeUfo(5.0f);
  Frame();
  Frames(kTick);
  ASSERT_EQ(label->Text(), "00:04");
  Ui().OnLevelCompleted();
  Seconds(8.0f);
  EXPECT_EQ(label->Text(), "00:03") << "the tick after the win showed the last value";
  EXPECT_FLOAT_EQ(ufo.time, 3.0f);
  EXPECT_FALSE(Lifted());
  EXPECT_EQ(Failed(), 0);
}

TEST_F(CountdownTest, AWinDuringTheLastSecondKeepsTheWinThoughTheZeroActionRuns) {
  StartStage();
  UFO& ufo = MakeUfo(2.0f);
  Frame();
  Frames(kTick);
  ASSERT_FLOAT_EQ(ufo.time, 0.0f) << "the second subtraction used the time up";
  Frames(kTick / 2);
  Ui().OnLevelCompleted();
  Frames(kTick / 2);
  EXPECT_TRUE(Lifted()) << "the time was already used up, so the zero action runs";
  EXPECT_EQ(Completed(), 1);
  EXPECT_EQ(Failed(), 0) << "its failure comes after the accepted win";
  EXPECT_TRUE(Ui().stageCompleted->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(Ui().stageFailed->GetSceneObject().ActiveSelf());
}

TEST_F(CountdownTest, WhenTheCountdownAndAGoalFireInOneFrameTheFirstReportWins) {
  StartStage();
  MakeUfo(1.0f);
  engine::SceneObject& a = Object("A");
  engine::SceneObject& b = Object("B");
  auto& goal = Object("Goal").AddComponent<DistanceChecker>();
  goal.obj1 = &a.GetTransform();
  goal.obj2 = &b.GetTransform();
  goal.distanceLimit = 1.0f;
  goal.emoji = Level()->GetComponentInChildren<Emoji>();
  Frame();
  Frames(kTick - 1);
  ASSERT_FALSE(Lifted());
  b.GetTransform().SetPosition(a.GetTransform().Position() + glm::vec3(2.0f, 0.0f, 0.0f));
  Frame();
  ASSERT_TRUE(Lifted()) << "the countdown ended in this frame";
  ASSERT_TRUE(goal.completed) << "and the goal completed in it";
  // Per-frame updates run before due routines, so the goal reported first.
  EXPECT_EQ(Completed(), 1);
  EXPECT_EQ(Failed(), 0);
}

TEST_F(CountdownTest, TheLiftCarriesTheHipsUpAndLeftByStepLengthEachFrame) {
  StartStage();
  MakeUfo(0.0f);
  engine::Transform& ship = shipObject->GetTransform();
  const glm::vec3 start = hipsBody->GetTransform().Position();
  Frame();
  EXPECT_EQ(ship.Position(), start) << "the UFO's parent moved to the hips";
  const glm::vec3 after1 = hipsBody->GetTransform().Position();
  Frames(10);
  const glm::vec3 moved = hipsBody->GetTransform().Position() - after1;
  const float step = Scene().GetTime().fixedDeltaTime;
  EXPECT_NEAR(moved.x, -1.0f * step * 10, 1e-4f);
  EXPECT_NEAR(moved.y, 3.0f * step * 10, 1e-4f);
  EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game::testing
