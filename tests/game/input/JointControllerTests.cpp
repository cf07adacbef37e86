#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"

namespace game::testing {
namespace {

/// Level 1 of the shipped catalogue: the sleeper, hips pinned, and a teddy.
class JointControllerTest : public GameFixture {
 protected:
  void SetUp() override { Boot(); }
  engine::RigidBody& Hand() {
    return *Level("Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand")->GetComponent<engine::RigidBody>();
  }
  void PressHand() {
    Input().Press(ScreenOf(Hand().Position()));
    Frame();
  }
  void Release() {
    Input().Release(Input().PointerPosition());
    Frame();
  }
  engine::SceneObject* Anchor(int n) {
    engine::Transform* t = Game().GetTransform().Find("Rigidbody dragger-" + std::to_string(n));
    return t ? &t->GetSceneObject() : nullptr;
  }
};

TEST_F(JointControllerTest, PressThatStartsTheStageNeverGrabs) {
  ASSERT_EQ(Ui().playButton->Alpha(), 1.0f);
  PressHand();
  EXPECT_FALSE(Joints().ready) << "ready comes only after the play button has faded out";
  EXPECT_EQ(Anchor(1), nullptr);
  EXPECT_EQ(Joints().GrabbedRigidbody(), nullptr);
  EXPECT_EQ(CountAnalytics("level_started", 1), 1);
}

TEST_F(JointControllerTest, GrabMakesOneNamedAnchorAndReusesIt) {
  StartStage();
  PressHand();
  ASSERT_NE(Anchor(1), nullptr);
  EXPECT_EQ(Joints().springCount, 2);
  EXPECT_EQ(Joints().DragSpring()->ConnectedBody(), &Hand());
  EXPECT_EQ(&Joints().DragSpring()->GetSceneObject(), Anchor(1));
  EXPECT_TRUE(Anchor(1)->GetComponent<engine::RigidBody>()->IsKinematic());
  Release();
  PressHand();
  EXPECT_EQ(Joints().springCount, 2) << "no second anchor while the first exists";
  EXPECT_EQ(Anchor(2), nullptr);
}

TEST_F(JointControllerTest, HeldBodyDragIsRaisedAndRestoredOnRelease) {
  const float drag = Hand().Drag();
  const float angularDrag = Hand().AngularDrag();
  StartStage();
  PressHand();
  EXPECT_EQ(Hand().Drag(), 10.0f);
  EXPECT_EQ(Hand().AngularDrag(), 5.0f);
  Frames(10);
  Release();
  EXPECT_EQ(Hand().Drag(), drag);
  EXPECT_EQ(Hand().AngularDrag(), angularDrag);
  EXPECT_EQ(Joints().DragSpring()->ConnectedBody(), nullptr);
}

TEST_F(JointControllerTest, NormalGrabGivesTwoPulsesTheSecondWhenTheBodyRests) {
  StartStage();
  const int before = runtime->Haptics().PulseCount();
  PressHand();
  EXPECT_EQ(runtime->Haptics().PulseCount(), before + 1);
  Frames(20);
  Release();
  EXPECT_EQ(runtime->Haptics().PulseCount(), before + 1);
  for (int i = 0; i < 600 && Joints().GrabbedRigidbody(); ++i) Frame();
  EXPECT_TRUE(Hand().IsSleeping());
  EXPECT_EQ(runtime->Haptics().PulseCount(), before + 2);
}

TEST_F(JointControllerTest, HeldBodyIsCarriedAtTheLiftHeightUnderTheFinger) {
  StartStage();
  const glm::vec3 start = Hand().Position();
  PressHand();
  // Aim at a point of the lift plane (the anchor is unprojected at its own
  // depth) within the pinned arm's reach.
  const glm::vec3 target{start.x - 0.3f, start.y + 0.6f, start.z + 0.25f};
  Input().Move(ScreenOf(target));
  Frames(90);
  const glm::vec3 anchor = Joints().DragSpring()->GetTransform().Position();
  EXPECT_NEAR(anchor.x, target.x, 1e-3f);
  EXPECT_NEAR(anchor.z, target.z, 1e-3f);
  EXPECT_NEAR(anchor.y, start.y + 0.6f, 1e-4f);
  // The spring has pulled the touched point along to within its slack plus
  // the stretch that holds up the hand and some of the arm.
  const glm::vec3 touched = Hand().GetTransform().TransformPoint(Joints().DragSpring()->ConnectedAnchor());
  EXPECT_LT(glm::distance(touched, anchor), 0.2f + 0.15f);
  Release();
}

TEST_F(JointControllerTest, PressOnNothingOrAKinematicBodyGrabsNothing) {
  StartStage();
  Input().Press(ScreenOf({1.2f, 0.0f, 1.5f}));  // the floor: no rigid body
  Frame();
  EXPECT_EQ(Joints().GrabbedRigidbody(), nullptr);
  Release();
  Hand().SetKinematic(true);
  PressHand();
  EXPECT_EQ(Joints().GrabbedRigidbody(), nullptr);
  EXPECT_EQ(runtime->Haptics().PulseCount(), 0);
}

TEST_F(JointControllerTest, BodyOutsideTheLayerMaskCannotBeGrabbed) {
  StartStage();
  Hand().GetSceneObject().SetLayer(5);
  Joints().layerMask = ~(1 << 5);
  PressHand();
  EXPECT_EQ(Joints().GrabbedRigidbody(), nullptr);
}

TEST_F(JointControllerTest, BodyFartherThanTheRayLimitCannotBeGrabbed) {
  StartStage();
  // Lift the camera straight above the hand so that its top is 100.5, then
  // 99.5, units along the ray.
  engine::Camera* camera = engine::Camera::Main(runtime->Scene());
  const glm::vec3 hand = Hand().Position();
  engine::RaycastHit hit{};
  ASSERT_TRUE(runtime->Physics().Raycast({hand + glm::vec3(0, 5, 0), {0, -1, 0}}, 10.0f, engine::kAllLayers, hit));
  const float top = hit.point.y;
  camera->GetTransform().SetPosition({hand.x, top + 100.5f, hand.z});
  PressHand();
  EXPECT_EQ(Joints().GrabbedRigidbody(), nullptr);
  Release();
  camera->GetTransform().SetPosition({hand.x, top + 99.5f, hand.z});
  PressHand();
  EXPECT_EQ(Joints().GrabbedRigidbody(), &Hand());
}

TEST_F(JointControllerTest, SpringDisconnectedByAPropKeepsTheRaisedDrag) {
  StartStage();
  PressHand();
  Joints().DragSpring()->SetConnectedBody(nullptr);
  Frames(5);
  Release();
  EXPECT_EQ(Hand().Drag(), 10.0f) << "nothing is given back when the spring lost its body";
}

// Let go through the controller: the body is free at once and slows no more
// than before, the finger stays down, and a later release changes nothing.
TEST_F(JointControllerTest, ReleaseDragLetsGoAndGivesTheDragBack) {
  StartStage();
  Joints().ReleaseDrag();  // nothing held yet: nothing happens
  const float ownDrag = Hand().Drag();
  const float ownAngularDrag = Hand().AngularDrag();
  PressHand();
  ASSERT_EQ(Joints().DragSpring()->ConnectedBody(), &Hand());
  Joints().ReleaseDrag();
  EXPECT_EQ(Joints().DragSpring()->ConnectedBody(), nullptr);
  EXPECT_EQ(Hand().Drag(), ownDrag);
  EXPECT_EQ(Hand().AngularDrag(), ownAngularDrag);
  Frames(5);
  EXPECT_TRUE(Input().GetPointer());
  EXPECT_EQ(Joints().DragSpring()->ConnectedBody(), nullptr);
  Release();
  EXPECT_EQ(Hand().Drag(), ownDrag);
}

}  // namespace
}  // namespace game::testing
