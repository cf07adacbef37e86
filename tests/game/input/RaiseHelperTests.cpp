#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/frame/FrameLoop.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Scene.h"
#include "game/character/CharacterComponents.h"
#include "game/character/Emoji.h"
#include "game/input/JointController.h"
#include "game/input/RaiseHelper.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A drag controller at the level preparation's lift, a hand, a target and the helper.
struct Lift {
  explicit Lift(float handToTarget) {
    engine::RegisterEngineComponents();
    RegisterCharacterComponents();
    controller = &scene.CreateObject("GameManager").AddComponent<JointController>();
    controller->height = 0.6f;
    hand = &scene.CreateObject("Hand");
    target = &scene.CreateObject("Goal");
    target->GetTransform().SetPosition({handToTarget, 0, 0});
    helper = &scene.CreateObject("Raise").AddComponent<RaiseHelper>();
    helper->hand = &hand->GetTransform();
    helper->target = &target->GetTransform();
    helper->height = 1.5f;
  }
  ~Lift() { scene.Clear(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(kFrame);
  }
  float Height() const { return controller->height; }

  engine::Scene scene;
  engine::FrameLoop loop{scene};
  JointController* controller = nullptr;
  engine::SceneObject* hand = nullptr;
  engine::SceneObject* target = nullptr;
  RaiseHelper* helper = nullptr;
};

TEST(RaiseHelper, RisesOnlyCloserThanTwoUnits) {
  struct Case {
    float distance;
    bool rises;
  };
  for (const Case& c : {Case{2.0f, false}, Case{2.5f, false}, Case{1.99f, true}, Case{0.0f, true}}) {
    SCOPED_TRACE(::testing::Message() << "distance " << c.distance);
    Lift lift(c.distance);
    lift.Frames(10);
    EXPECT_EQ(lift.helper->Controller(), lift.controller);
    EXPECT_FLOAT_EQ(lift.helper->distance, c.distance);
    EXPECT_EQ(lift.helper->Rising(), c.rises);
    if (c.rises) EXPECT_GT(lift.Height(), 0.6f);
    else EXPECT_EQ(lift.Height(), 0.6f);
  }
}

TEST(RaiseHelper, ClimbsOneUnitPerSecondToItsHeight) {
  Lift lift(1.0f);
  // A step at once in the first frame's update, then one at every frame's end.
  lift.Frames(31);
  EXPECT_NEAR(lift.Height(), 0.6f + 32 * kFrame, 1e-4f);
  lift.Frames(60);
  // Stops at the first step at or past `height`: at most one frame over.
  EXPECT_GE(lift.Height(), 1.5f);
  EXPECT_LT(lift.Height(), 1.5f + kFrame + 1e-5f);
  EXPECT_EQ(lift.helper->RunningRoutines(), 0);
}

TEST(RaiseHelper, ReleaseDropsTheLiftAndAClimbUnderWayGoesOnFromThere) {
  Lift lift(1.0f);
  lift.Frames(20);
  ASSERT_GT(lift.Height(), 0.9f);
  lift.scene.GetInput().Press({10, 10});
  lift.Frames(1);
  lift.scene.GetInput().Release({10, 10});
  lift.Frames(1);
  // The release put the lift back to 0.6, whatever the climb had reached, and
  // the climb under way took its end-of-frame step from there.
  EXPECT_NEAR(lift.Height(), 0.6f + kFrame, 1e-5f);
  EXPECT_FALSE(lift.helper->Rising());
  // The hand is still near: the next frame begins a second climb beside the
  // first, and the two together climb 2 units per second.
  lift.Frames(1);
  EXPECT_TRUE(lift.helper->Rising());
  EXPECT_EQ(lift.helper->RunningRoutines(), 2);
  const float before = lift.Height();
  lift.Frames(6);
  EXPECT_NEAR(lift.Height() - before, 2.0f * 6 * kFrame, 1e-4f);
}

}  // namespace
}  // namespace game
