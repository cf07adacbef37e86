#include <gtest/gtest.h>

#include "../ImpactFixture.h"
#include "engine/ui/Slider.h"
#include "game/character/Emoji.h"
#include "game/props/driving/Driver.h"
#include "game/props/driving/Steering.h"

namespace game::testing {
namespace {

class DrivingTest : public ImpactFixture {
 protected:
  void Build(float barStart) {
    engine::SceneObject& bar = Make("Bar");
    slider = &bar.AddComponent<engine::Slider>();
    slider->SetMaxValue(30.0f);
    slider->SetMinValue(0.0f);
    slider->SetValue(barStart);
    engine::SceneObject& wheel = Make("Wheel");
    steering = &wheel.AddComponent<Steering>();
    steering->sleeping = true;
    helperObject = &Make("Helper");
    helperObject->SetActive(false);
    sleepy = &Make("Sleepy");
    sleepy->SetActive(false);
    // Wired while off, as content is: it gathers the bodies when it first wakes.
    engine::SceneObject& car = Make("Driver");
    car.SetActive(false);
    driver = &car.AddComponent<Driver>();
    driver->slider = slider;
    driver->emoji = Level("Character")->GetComponent<Emoji>();
    driver->emojiObj = sleepy;
    driver->steering = steering;
    driver->helper = helperObject;
    car.SetActive(true);
    Frame();  // first frame: readiness in 0.1 s
  }
  void HitWith(bool bone) { driver->OnContactEnter(From(Body(bone ? "Hand" : "Ball", bone))); }

  engine::Slider* slider = nullptr;
  Steering* steering = nullptr;
  Driver* driver = nullptr;
  engine::SceneObject* helperObject = nullptr;
  engine::SceneObject* sleepy = nullptr;
};

TEST_F(DrivingTest, BoneHitsInTheFirstTenthOfASecondDoNotCount) {
  Build(30.0f);
  EXPECT_FALSE(driver->ready);
  HitWith(true);
  EXPECT_EQ(slider->Value(), 30.0f);
  Seconds(0.1f);
  EXPECT_TRUE(driver->ready);
  HitWith(true);
  EXPECT_EQ(slider->Value(), 20.0f);
  HitWith(false);
  EXPECT_EQ(slider->Value(), 20.0f) << "a non-bone never lowers the bar";
}

TEST_F(DrivingTest, TheThirdBoneHitEmptiesTheBarAndWins) {
  for (const float start : {30.0f, 25.0f}) {
    Reset();
    SetUp();
    Build(start);
    Seconds(0.15f);
    HitWith(true);
    HitWith(true);
    EXPECT_FALSE(Completed()) << "bar from " << start;
    EXPECT_TRUE(steering->sleeping);
    HitWith(true);
    EXPECT_EQ(slider->Value(), 0.0f);
    EXPECT_TRUE(Completed()) << "bar from " << start;
    EXPECT_FALSE(steering->sleeping);
    EXPECT_FALSE(slider->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(sleepy->ActiveSelf());
    EXPECT_TRUE(helperObject->ActiveSelf());
  }
}

TEST_F(DrivingTest, HelperClosesAQuarterOfTheGapEachFrameAndRepeatsLand) {
  Build(10.0f);
  helperObject->GetTransform().SetLocalPosition({1.0f, 1.0f, 1.0f});
  Seconds(0.15f);
  HitWith(true);
  ASSERT_TRUE(Completed());
  const glm::vec3 rest = Driver::kHelperRest;
  // The first step runs at once.
  EXPECT_NEAR(helperObject->GetTransform().LocalPosition().x, 1.0f + 0.25f * (rest.x - 1.0f), 1e-6f);
  Frames(60);
  EXPECT_NEAR(glm::length(helperObject->GetTransform().LocalPosition() - rest), 0.0f, 1e-5f);
  const int routines = driver->RunningRoutines();
  HitWith(true);
  EXPECT_EQ(driver->RunningRoutines(), routines + 1) << "another WakeUp";
  Frames(5);
  EXPECT_NEAR(glm::length(helperObject->GetTransform().LocalPosition() - rest), 0.0f, 1e-5f);
  EXPECT_EQ(CountAnalytics("level_completed", 1), 1);
}

TEST_F(DrivingTest, DriverGathersTheCharactersBodiesWhenCreated) {
  Build(30.0f);
  const auto bodies = Level("Character")->GetComponentsInChildren<engine::RigidBody>();
  EXPECT_EQ(driver->bones.size(), bodies.size());
  EXPECT_GT(driver->bones.size(), 5u);
}

TEST_F(DrivingTest, SteeringSwaysThenSettlesAtMinus90FromWhereverItWas) {
  Build(30.0f);
  engine::Transform& wheel = steering->GetTransform();
  // The rate swings evenly about 0 starting upward, so the angle rocks
  // between its start and a peak and back.
  float maxY = 0.0f, lowestAfterPeak = 1e9f;
  for (int i = 0; i < 300; ++i) {
    Frame();
    float y = wheel.LocalEulerAngles().y;
    if (y > 180.0f) y -= 360.0f;
    maxY = std::max(maxY, y);
    if (maxY > 2.0f) lowestAfterPeak = std::min(lowestAfterPeak, y);
  }
  EXPECT_GT(maxY, 2.0f);
  EXPECT_LT(lowestAfterPeak, maxY - 2.0f) << "and swings back";
  const glm::quat before = wheel.LocalRotation();
  steering->sleeping = false;
  Frame();
  EXPECT_NE(wheel.LocalRotation(), before) << "turning from the next step on";
  Seconds(3.0f);
  const glm::vec3 e = wheel.LocalEulerAngles();
  EXPECT_NEAR(e.y, 270.0f, 0.5f);
  EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f) - 180.0f, 0.0f, 0.5f);
  EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0.0f, 0.5f);
}

}  // namespace
}  // namespace game::testing
