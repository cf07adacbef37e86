#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"

namespace game::testing {
namespace {

/// Level 1 of the shipped catalogue: a box on the floor and a goal zone.
class JointControllerTest : public GameFixture {
 protected:
  void SetUp() override { Boot(); }
  engine::RigidBody& Box() { return *Level("Box")->GetComponent<engine::RigidBody>(); }
  void PressBox() {
    Input().Press(ScreenOf(Box().Position()));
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
  PressBox();
  EXPECT_FALSE(Joints().ready) << "ready comes only after the play button has faded out";
  EXPECT_EQ(Anchor(1), nullptr);
  EXPECT_EQ(Joints().GrabbedRigidbody(), nullptr);
  EXPECT_EQ(CountAnalytics("level_started", 1), 1);
}

TEST_F(JointControllerTest, GrabMakesOneNamedAnchorAndReusesIt) {
  StartStage();
  PressBox();
  ASSERT_NE(Anchor(1), nullptr);
  EXPECT_EQ(Joints().springCount, 2);
  EXPECT_EQ(Joints().DragSpring()->ConnectedBody(), &Box());
  EXPECT_EQ(&Joints().DragSpring()->GetSceneObject(), Anchor(1));
  EXPECT_TRUE(Anchor(1)->GetComponent<engine::RigidBody>()->IsKinematic());
  Release();
  PressBox();
  EXPECT_EQ(Joints().springCount, 2) << "no second anchor while the first exists";
  EXPECT_EQ(Anchor(2), nullptr);
}

TEST_F(JointControllerTest, HeldBodyDragIsRaisedAndRestoredOnRelease) {
  const float drag = Box().Drag();
  const float angularDrag = Box().AngularDrag();
  StartStage();
  PressBox();
  EXPECT_EQ(Box().Drag(), 10.0f);
  EXPECT_EQ(Box().AngularDrag(), 5.0f);
  Frames(10);
  Release();
  EXPECT_EQ(Box().Drag(), drag);
  EXPECT_EQ(Box().AngularDrag(), angularDrag);
  EXPECT_EQ(Joints().DragSpring()->ConnectedBody(), nullptr);
}

TEST_F(JointControllerTest, NormalGrabGivesTwoPulsesTheSecondWhenTheBodyRests) {
  StartStage();
  const int before = runtime->Haptics().PulseCount();
  PressBox();
  EXPECT_EQ(runtime->Haptics().PulseCount(), before + 1);
  Frames(20);
  Release();
  EXPECT_EQ(runtime->Haptics().PulseCount(), before + 1);
  for (int i = 0; i < 600 && Joints().GrabbedRigidbody(); ++i) Frame();
  EXPECT_TRUE(Box().IsSleeping());
  EXPECT_EQ(runtime->Haptics().PulseCount(), before + 2);
}

TEST_F(JointControllerTest, HeldBodyIsCarriedAtTheLiftHeightUnderTheFinger) {
  StartStage();
  const glm::vec3 start = Box().Position();
  PressBox();
  // Aim at a point of the lift plane: the anchor is unprojected at its own depth.
  const glm::vec3 target{1.5f, start.y + 0.6f, 0.0f};
  Input().Move(ScreenOf(target));
  Frames(90);
  const glm::vec3 anchor = Joints().DragSpring()->GetTransform().Position();
  EXPECT_NEAR(anchor.x, target.x, 1e-3f);
  EXPECT_NEAR(anchor.z, target.z, 1e-3f);
  EXPECT_NEAR(anchor.y, start.y + 0.6f, 1e-4f);
  // The spring has pulled the touched point along to within its slack plus
  // the stretch that holds the box's weight (m g / spring = 0.196).
  const glm::vec3 touched = Box().GetTransform().TransformPoint(Joints().DragSpring()->ConnectedAnchor());
  EXPECT_LT(glm::distance(touched, anchor), 0.2f + 0.2f + 0.05f);
  Release();
}

TEST_F(JointControllerTest, PressOnNothingOrAKinematicBodyGrabsNothing) {
  StartStage();
  Input().Press(ScreenOf({2.9f, 0.0f, 6.5f}));  // the floor: no rigid body
  Frame();
  EXPECT_EQ(Joints().GrabbedRigidbody(), nullptr);
  Release();
  Box().SetKinematic(true);
  PressBox();
  EXPECT_EQ(Joints().GrabbedRigidbody(), nullptr);
  EXPECT_EQ(runtime->Haptics().PulseCount(), 0);
}

TEST_F(JointControllerTest, BodyOutsideTheLayerMaskCannotBeGrabbed) {
  StartStage();
  Level("Box")->SetLayer(5);
  Joints().layerMask = ~(1 << 5);
  PressBox();
  EXPECT_EQ(Joints().GrabbedRigidbody(), nullptr);
}

TEST_F(JointControllerTest, BodyFartherThanTheRayLimitCannotBeGrabbed) {
  StartStage();
  // Lift the camera so the box is 100.5 units along the ray.
  engine::Camera* camera = engine::Camera::Main(runtime->Scene());
  const glm::vec3 box = Box().Position();
  camera->GetTransform().SetPosition({box.x, box.y + 0.25f + 100.5f, box.z});
  PressBox();
  EXPECT_EQ(Joints().GrabbedRigidbody(), nullptr);
  Release();
  camera->GetTransform().SetPosition({box.x, box.y + 0.25f + 99.5f, box.z});
  PressBox();
  EXPECT_EQ(Joints().GrabbedRigidbody(), &Box());
}

TEST_F(JointControllerTest, SpringDisconnectedByAPropKeepsTheRaisedDrag) {
  StartStage();
  PressBox();
  Joints().DragSpring()->SetConnectedBody(nullptr);
  Frames(5);
  Release();
  EXPECT_EQ(Box().Drag(), 10.0f) << "nothing is given back when the spring lost its body";
}

}  // namespace
}  // namespace game::testing
