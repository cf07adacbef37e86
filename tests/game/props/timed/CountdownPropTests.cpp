// Car, Train, Wife, Flashlight, HotAirBalloon and Weight: what each does at
// zero and how each decides its level.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../PropFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/props/timed/Car.h"
#include "game/props/timed/Flashlight.h"
#include "game/props/timed/HotAirBalloon.h"
#include "game/props/shared/PlayArea.h"
#include "game/props/timed/Train.h"
#include "game/props/timed/Weight.h"
#include "game/props/timed/Wife.h"

namespace game::testing {
namespace {

class CountdownPropTest : public PropFixture {
 protected:
  engine::SceneObject& Vehicle(float yaw) {
    engine::SceneObject& v = Object("Vehicle");
    v.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    v.AddComponent<engine::BoxCollider>();
    auto& body = v.AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return v;
  }

  /// Takes the shipped level's play area away: the hand-built vehicles start
  /// far outside it.
  void OpenSpace() {
    for (PlayArea* area : Level()->GetComponentsInChildren<PlayArea>()) area->GetSceneObject().SetActive(false);
  }
};

TEST_F(CountdownPropTest, VehiclesDriveAlongTheirOwnMinusXByStepLengthAtZero) {
  struct Case {
    const char* name;
    bool train;
    float yaw;
  };
  const Case cases[] = {{"car", false, 0.0f}, {"car turned", false, 90.0f}, {"train", true, 0.0f},
                        {"train turned", true, -90.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Boot();
    Frame();
    StartStage();
    OpenSpace();
    engine::SceneObject& v = Vehicle(c.yaw);
    engine::SceneObject& stopper = Object("Stopper");
    engine::TextLabel& text = CounterText();
    const float speed = 3.0f;
    if (c.train) {
      auto& train = v.AddComponent<Train>();
      train.time = 1.0f;
      train.counterText = &text;
      train.trainSpeed = speed;
      train.collider = &stopper;
    } else {
      auto& car = v.AddComponent<Car>();
      car.time = 1.0f;
      car.counterText = &text;
      car.canvasGroup = text.GetSceneObject().GetComponent<engine::FadeGroup>();
      car.speed = speed;
      car.collider = &stopper;
    }
    Frame();
    EXPECT_EQ(text.GetSceneObject().GetComponent<engine::FadeGroup>()->Alpha(), 1.0f) << "shown at set-up";
    const glm::vec3 start = v.GetTransform().Position();
    Seconds(0.9f);
    EXPECT_EQ(v.GetTransform().Position(), start) << "waits for zero";
    EXPECT_TRUE(stopper.ActiveSelf());
    Seconds(0.2f);
    EXPECT_FALSE(stopper.ActiveSelf()) << "deactivated when it starts";
    if (c.train) {
      EXPECT_TRUE(v.GetComponent<Train>()->ready);
    }
    const glm::vec3 from = v.GetTransform().Position();
    const long steps = Scene().Physics()->Steps();
    Seconds(1.0f);
    const glm::vec3 moved = v.GetTransform().Position() - from;
    const long stepsRun = Scene().Physics()->Steps() - steps;
    // One move per frame of speed × step; only frames followed by a step count.
    const glm::vec3 heading = v.GetTransform().Right() * -1.0f;
    EXPECT_NEAR(glm::dot(moved, heading), speed * Scene().GetTime().fixedDeltaTime * stepsRun, 0.05f);
    EXPECT_NEAR(glm::length(moved - heading * glm::dot(moved, heading)), 0.0f, 1e-3f);
    EXPECT_EQ(Failed(), 0) << "driving off reports nothing";
  }
}

TEST_F(CountdownPropTest, VehiclesStopOnceTheyHaveLeftThePlayAreaAndMayDriveIntoIt) {
  // A car heading out across the area's left side, and one outside its right
  // side heading in.
  struct Case {
    const char* name;
    float startX;
    float yaw;
    float endLow, endHigh;
  };
  // The area spans x -1..1; a car moves 0.06 a step, so the last move that
  // starts inside ends at most that far past the edge.
  const Case cases[] = {{"leaving", 0.0f, 0.0f, -1.07f, -1.0f},
                        {"entering from outside", 4.0f, 0.0f, -1.07f, -1.0f},
                        {"outside, heading away", 4.0f, 180.0f, 4.0f, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Boot();
    Frame();
    StartStage();
    OpenSpace();
    engine::SceneObject& areaObject = Object("Area");
    areaObject.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    PlayArea& area = areaObject.AddComponent<PlayArea>();
    area.size = {2.0f, 2.0f, 2.0f};
    engine::SceneObject& v = Vehicle(c.yaw);
    v.GetTransform().SetPosition({c.startX, 0.0f, 0.0f});
    auto& car = v.AddComponent<Car>();
    car.time = 0.1f;
    car.counterText = &CounterText();
    car.canvasGroup = car.counterText->GetSceneObject().GetComponent<engine::FadeGroup>();
    car.speed = 3.0f;
    car.collider = &Object("Stopper");
    Seconds(4.0f);
    const float x = v.GetTransform().Position().x;
    EXPECT_GE(x, c.endLow - 1e-4f);
    EXPECT_LE(x, c.endHigh + 1e-4f);
  }
}

TEST_F(CountdownPropTest, ABoneTouchingAVehicleFailsOnlyWhileTheStageRuns) {
  for (const bool train : {false, true}) {
    SCOPED_TRACE(train ? "train" : "car");
    Reset();
    Boot();
    Frame();
    engine::SceneObject& v = Vehicle(0.0f);
    engine::TextLabel& text = CounterText();
    engine::Component* prop = nullptr;
    if (train) {
      auto& t = v.AddComponent<Train>();
      t.time = 30.0f;
      t.counterText = &text;
      prop = &t;
    } else {
      auto& car = v.AddComponent<Car>();
      car.time = 30.0f;
      car.counterText = &text;
      prop = &car;
    }
    Frame();
    engine::SceneObject& hand = Bone("Hand");
    engine::SceneObject& crate = Object("Crate");
    crate.AddComponent<engine::BoxCollider>();
    prop->OnContactEnter(TouchBy(hand));
    StartStage();
    EXPECT_EQ(Failed(), 0) << "a touch before the stage is ignored and not repeated";
    prop->OnContactEnter(TouchBy(crate));
    EXPECT_EQ(Failed(), 0) << "only bones count";
    prop->OnContactEnter(TouchBy(hand));
    EXPECT_EQ(Failed(), 1) << "before the countdown ends";
  }
}

TEST_F(CountdownPropTest, WifeAlreadyCloseStopsFailsAndFadesInTheSameFrame) {
  StartStage();
  engine::SceneObject& wife = Object("Wife");
  auto& animator = wife.AddComponent<engine::Animator>();
  animator.SetEnabled(false);
  engine::SceneObject& target = Object("Bed");
  target.GetTransform().SetLocalPosition(wife.GetTransform().LocalPosition() + glm::vec3(0.0f, 0.0f, 1.6f));
  engine::TextLabel& text = CounterText();
  engine::SceneObject& other = Object("Other");
  auto& w = wife.AddComponent<Wife>();
  w.time = 0.0f;
  w.counterText = &text;
  w.canvasGroup = &other.AddComponent<engine::FadeGroup>();
  w.animator = &animator;
  w.target = &target.GetTransform();
  Frame();
  EXPECT_EQ(w.canvasGroup.Get(), text.GetSceneObject().GetComponent<engine::FadeGroup>())
      << "the group on the counter text replaces the content's";
  EXPECT_TRUE(animator.Enabled());
  EXPECT_TRUE(animator.IsTriggerSet("Stop"));
  EXPECT_EQ(Failed(), 1);
  EXPECT_EQ(wife.GetTransform().LocalPosition(), glm::vec3(20.0f, 5.0f, 20.0f)) << "she did not step";
  Frame();
  EXPECT_LT(w.canvasGroup->Alpha(), 1.0f);
}

TEST_F(CountdownPropTest, WifeWalksForwardTwoUnitsASecondUntilSheIsCloseEnough) {
  StartStage();
  engine::SceneObject& wife = Object("Wife");
  engine::SceneObject& target = Object("Bed");
  target.GetTransform().SetLocalPosition(wife.GetTransform().LocalPosition() + glm::vec3(0.0f, 0.0f, 5.0f));
  engine::TextLabel& text = CounterText();
  auto& w = wife.AddComponent<Wife>();
  w.time = 0.0f;
  w.counterText = &text;
  w.target = &target.GetTransform();
  log.Clear();
  Frame();
  EXPECT_TRUE(log.Contains("5")) << "the distance, bare";
  Seconds(1.5f);
  EXPECT_EQ(Failed(), 0);
  Seconds(0.3f);
  EXPECT_EQ(Failed(), 1) << "3.3 units walked: within 1.7 of the bed";
  const float walked = wife.GetTransform().LocalPosition().z - 20.0f;
  EXPECT_GT(walked, 5.0f - 1.7f - 0.04f);
  EXPECT_LE(walked, 5.0f - 1.7f + 0.04f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(wife.GetTransform().LocalPosition().z - 20.0f, walked) << "she stopped";
}

TEST_F(CountdownPropTest, FlashlightNodsUntilZeroThenTurnsOntoItsTarget) {
  StartStage();
  engine::SceneObject& lamp = Object("Lamp");
  engine::SceneObject& target = Object("Sleeper");
  target.GetTransform().SetPosition(lamp.GetTransform().Position() + glm::vec3(3.0f, -1.0f, 2.0f));
  engine::TextLabel& text = CounterText();
  auto& light = lamp.AddComponent<Flashlight>();
  light.time = 2.0f;
  light.counterText = &text;
  light.canvasGroup = text.GetSceneObject().GetComponent<engine::FadeGroup>();
  light.target = &target.GetTransform();
  light.searching = true;
  Frame();
  const glm::quat before = lamp.GetTransform().Rotation();
  Seconds(1.0f);
  EXPECT_NE(lamp.GetTransform().Rotation(), before) << "the sweep pitches the light";
  EXPECT_EQ(lamp.GetTransform().LocalEulerAngles().y, 0.0f);
  Seconds(1.1f);
  EXPECT_EQ(Failed(), 1);
  EXPECT_FALSE(light.searching);
  const glm::vec3 aim = glm::normalize(target.GetTransform().Position() - lamp.GetTransform().Position());
  EXPECT_GT(glm::dot(lamp.GetTransform().Forward(), aim), 0.9999f);
  const glm::quat aimed = lamp.GetTransform().Rotation();
  Seconds(0.5f);
  EXPECT_EQ(lamp.GetTransform().Rotation(), aimed) << "the sweep ended";
}

class BalloonTest : public PropFixture {
 protected:
  void Build(bool withCountdown, float time = 30.0f) {
    engine::SceneObject& rig = Object("Rig");
    engine::SceneObject& body = Object("Balloon");
    balloonBody = &body.AddComponent<engine::RigidBody>();
    balloonBody->SetUseGravity(false);
    balloon = &Object("HotAirBalloon", "Untagged", &rig).AddComponent<HotAirBalloon>();
    balloon->balloon = balloonBody;
    balloon->time = time;
    if (withCountdown) {
      engine::TextLabel& text = CounterText();
      balloon->counterText = &text;
      balloon->canvasGroup = text.GetSceneObject().GetComponent<engine::FadeGroup>();
    }
    lHand = &Bone("Hand");
    rHand = &Bone("Hand");
    stranger = &Bone("Foot");
    // Apart from the weights and each other, so only the test's touches count.
    lHand->GetTransform().SetPosition({30.0f, 5.0f, 20.0f});
    rHand->GetTransform().SetPosition({40.0f, 5.0f, 20.0f});
    stranger->GetTransform().SetPosition({50.0f, 5.0f, 20.0f});
    for (Weight*& w : weights) {
      engine::SceneObject& o = Object("Weight", "Untagged", nullptr, false);
      o.AddComponent<engine::BoxCollider>().SetTrigger(true);
      auto& weightBody = o.AddComponent<engine::RigidBody>();
      weightBody.SetKinematic(true);
      weightBody.SetUseGravity(false);
      w = &o.AddComponent<Weight>();
      w->lHand = &lHand->GetTransform();
      w->rHand = &rHand->GetTransform();
      w->hotAirBalloon = balloon;
    }
    weights[0]->otherWeight = weights[1];
    weights[1]->otherWeight = weights[0];
    for (Weight* w : weights) w->GetSceneObject().SetActive(true);
    Frame();
  }
  void Hit(int weight, engine::SceneObject& by) {
    weights[weight]->OnTriggerEnter(*by.GetComponent<engine::Collider>());
  }

  HotAirBalloon* balloon = nullptr;
  engine::RigidBody* balloonBody = nullptr;
  Weight* weights[2] = {};
  engine::SceneObject* lHand = nullptr;
  engine::SceneObject* rHand = nullptr;
  engine::SceneObject* stranger = nullptr;
};

TEST_F(BalloonTest, BothWeightsTouchedByHandsWinAndLetTheBalloonRise) {
  struct Touch {
    int weight;
    int by;  // 0 left hand, 1 right hand, 2 another bone
  };
  struct Case {
    const char* name;
    std::vector<Touch> touches;
    bool wins;
    bool firstDropped;
  };
  const Case cases[] = {
      {"one weight only", {{0, 0}}, false, true},
      {"the same weight twice", {{0, 0}, {0, 1}}, false, true},
      {"a foot does not drop it", {{0, 2}, {1, 0}}, false, false},
      {"both weights", {{0, 0}, {1, 1}}, true, true},
      {"both with one hand", {{1, 0}, {0, 0}}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Boot();
    Frame();
    StartStage();
    Build(false);
    engine::SceneObject* by[] = {lHand, rHand, stranger};
    for (const Touch& t : c.touches) Hit(t.weight, *by[t.by]);
    EXPECT_EQ(Completed(), c.wins ? 1 : 0);
    EXPECT_EQ(balloon->rising, c.wins);
    EXPECT_EQ(weights[0]->dropped, c.firstDropped);
    EXPECT_EQ(weights[0]->rb->IsKinematic(), !c.firstDropped) << "a dropped weight falls";
    EXPECT_EQ(weights[0]->rb->UseGravity(), c.firstDropped);
  }
}

TEST_F(BalloonTest, ASecondRiseDoesNothing) {
  StartStage();
  Build(false);
  Hit(0, *lHand);
  Hit(1, *rHand);
  ASSERT_TRUE(balloon->rising);
  EXPECT_TRUE(balloonBody->IsKinematic());
  Frame();
  const float y0 = balloonBody->GetTransform().Position().y;
  weights[0]->StartRoutine(balloon->Raise());
  EXPECT_EQ(weights[0]->RunningRoutines(), 0) << "the second start ended at once";
  Frames(10);
  EXPECT_NEAR(balloonBody->GetTransform().Position().y - y0, 10 * Scene().GetTime().fixedDeltaTime, 1e-4f)
      << "one rise, one step length a frame";
}

TEST_F(BalloonTest, TheCountdownEndingFirstFailsAndTheBalloonRisesAnyway) {
  StartStage();
  Build(true, 1.0f);
  Seconds(1.05f);
  EXPECT_EQ(Failed(), 1);
  EXPECT_TRUE(balloon->rising);
  const float y0 = balloonBody->GetTransform().Position().y;
  Frames(5);
  EXPECT_GT(balloonBody->GetTransform().Position().y, y0);
  Hit(0, *lHand);
  Hit(1, *rHand);
  EXPECT_EQ(Completed(), 0) << "the failure came first";
}

TEST_F(BalloonTest, WithoutACounterTextThereIsNoCountdown) {
  StartStage();
  Build(false, 0.0f);
  Seconds(2.0f);
  EXPECT_EQ(Failed(), 0);
  EXPECT_FALSE(balloon->rising);
  EXPECT_EQ(balloon->RunningRoutines(), 0);
}

}  // namespace
}  // namespace game::testing
