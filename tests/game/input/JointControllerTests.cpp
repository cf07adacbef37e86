#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../GameFixture.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "game/input/JointController.h"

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

// Where content sets nothing, the drag keeps its own defaults: a soft spring
// with slack, the same along world up, and drag 10 and 5 on the held body.
TEST(JointControllerDefaults, AreTheSoftSpringAndTheRaisedDrag) {
  const JointController controller;
  EXPECT_EQ(controller.spring, 50.0f);
  EXPECT_EQ(controller.damper, 5.0f);
  EXPECT_EQ(controller.drag, 10.0f);
  EXPECT_EQ(controller.angularDrag, 5.0f);
  EXPECT_EQ(controller.distance, 0.2f);
  EXPECT_LT(controller.verticalSpring, 0.0f);
  EXPECT_LT(controller.verticalDamper, 0.0f);
  EXPECT_FALSE(std::isfinite(controller.maxPull));
  EXPECT_EQ(controller.height, 0.2f);
}

// The drag spring takes the controller's tunables at every grab; the
// vertical stiffness and damping are the spring's own unless content sets them.
TEST_F(JointControllerTest, GrabGivesTheDragSpringTheControllersTunables) {
  struct Case {
    float verticalSpring, verticalDamper;
    float expectedSpring, expectedDamper;
  };
  for (const Case& c : {Case{-1.0f, -1.0f, 300.0f, 25.0f}, Case{50.0f, 5.0f, 50.0f, 5.0f}}) {
    SCOPED_TRACE(c.verticalSpring);
    Reset();
    Boot();
    Joints().spring = 300.0f;
    Joints().damper = 25.0f;
    Joints().distance = 0.03f;
    Joints().maxPull = 80.0f;
    Joints().verticalSpring = c.verticalSpring;
    Joints().verticalDamper = c.verticalDamper;
    StartStage();
    PressHand();
    const engine::SpringJoint& spring = *Joints().DragSpring();
    ASSERT_EQ(spring.ConnectedBody(), &Hand());
    EXPECT_EQ(spring.Spring(), 300.0f);
    EXPECT_EQ(spring.Damper(), 25.0f);
    EXPECT_EQ(spring.MaxDistance(), 0.03f);
    EXPECT_EQ(spring.MaxForce(), 80.0f);
    EXPECT_EQ(spring.VerticalSpring(), c.expectedSpring);
    EXPECT_EQ(spring.VerticalDamper(), c.expectedDamper);
  }
}

TEST_F(JointControllerTest, HeldBodyDragIsRaisedAndRestoredOnRelease) {
  const float drag = Hand().Drag();
  const float angularDrag = Hand().AngularDrag();
  StartStage();
  PressHand();
  EXPECT_EQ(Hand().Drag(), Joints().drag);
  EXPECT_EQ(Hand().AngularDrag(), Joints().angularDrag);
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
  EXPECT_EQ(Hand().Drag(), Joints().drag) << "nothing is given back when the spring lost its body";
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

// A drag toward a point 1,000 units away (a mouse carried far out of the
// window, or the horizon above the room) pulls no further than the room:
// the anchor stays over the play area, the body with it, and the ragdoll's
// joints hold.
TEST_F(JointControllerTest, FarDragIsKeptInsideThePlayArea) {
  struct Case {
    const char* name;
    glm::vec3 offset;  // from the hand, in the lift plane
  };
  const Case cases[] = {
      {"right", {1000.0f, 0.0f, 0.0f}},
      {"left", {-1000.0f, 0.0f, 0.0f}},
      {"far side", {0.0f, 0.0f, 1000.0f}},
      {"near side", {0.0f, 0.0f, -1000.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Boot();
    StartStage();
    const glm::vec3 start = Hand().Position();
    PressHand();
    ASSERT_EQ(Joints().GrabbedRigidbody(), &Hand());
    // Walk the pointer out as a finger would, over half a second, then hold.
    const glm::vec3 far = start + glm::vec3(0.0f, 0.6f, 0.0f) + c.offset;
    const glm::vec2 from = Input().PointerPosition();
    engine::Camera* camera = engine::Camera::Main(runtime->Scene());
    // A point behind the camera has no place on the screen: go off its near edge instead.
    const glm::vec3 seen = camera->WorldToScreenPoint(far);
    const glm::vec2 to = seen.z > 0.0f ? glm::vec2(seen) : glm::vec2(from.x, -1000.0f * Input().ScreenSize().y);
    for (int i = 1; i <= 30; ++i) {
      Input().Move(from + (to - from) * (static_cast<float>(i) / 30.0f));
      Frame();
    }
    Frames(120);
    const glm::vec3 anchor = Joints().DragSpring()->GetTransform().Position();
    EXPECT_GE(anchor.x, JointController::kPlayAreaMinX);
    EXPECT_LE(anchor.x, JointController::kPlayAreaMaxX);
    EXPECT_GE(anchor.z, JointController::kPlayAreaMinZ);
    EXPECT_LE(anchor.z, JointController::kPlayAreaMaxZ);
    EXPECT_NEAR(anchor.y, start.y + 0.6f, 1e-4f);
    for (engine::RigidBody* body : Level("Character")->GetComponentsInChildren<engine::RigidBody>()) {
      const glm::vec3 p = body->Position();
      EXPECT_TRUE(p.x > JointController::kPlayAreaMinX - 0.5f && p.x < JointController::kPlayAreaMaxX + 0.5f &&
                  p.z > JointController::kPlayAreaMinZ - 0.5f && p.z < JointController::kPlayAreaMaxZ + 0.5f &&
                  p.y > -0.1f && p.y < 3.0f)
          << body->GetSceneObject().Name() << " at " << p.x << ", " << p.y << ", " << p.z;
    }
    for (engine::Joint* joint : Level("Character")->GetComponentsInChildren<engine::Joint>()) {
      const engine::RigidBody* other = joint->ConnectedBody();
      const glm::vec3 own = joint->GetTransform().TransformPoint(joint->Anchor());
      const glm::vec3 connected =
          other ? other->GetTransform().TransformPoint(joint->ConnectedAnchor()) : joint->ConnectedAnchor();
      EXPECT_LT(glm::distance(own, connected), 0.05f) << joint->GetSceneObject().Name() << " pulled apart";
    }
    Release();
  }
}

// The hardest pull the room allows: the pinned sleeper's forearm or hand held
// toward a far corner (the spring then pulls with over 100 N). The ragdoll's
// joints give a few centimetres while it lasts, never a tear, and close again
// within half a second of the release.
TEST_F(JointControllerTest, HardPullInsideTheRoomOnlyStretchesTheJoints) {
  struct Case {
    const char* part;
    glm::vec3 corner;
  };
  const Case cases[] = {
      {"Character/Hips/Spine/UpperArm.L/LowerArm.L", {-1.8f, 0.0f, -3.0f}},
      {"Character/Hips/Spine/UpperArm.L/LowerArm.L/Hand", {-1.8f, 0.0f, 2.6f}},
      {"Character/Hips/Spine/UpperArm.L/LowerArm.L", {-0.6f, 0.0f, 1.69f}},
      {"Character/Hips/Spine/Head", {-1.8f, 0.0f, -3.0f}},
  };
  auto widestGap = [this] {
    float widest = 0.0f;
    for (engine::Joint* joint : Level("Character")->GetComponentsInChildren<engine::Joint>()) {
      if (dynamic_cast<engine::SpringJoint*>(joint) || std::isfinite(joint->BreakForce())) continue;
      const engine::RigidBody* other = joint->ConnectedBody();
      const glm::vec3 own = joint->GetTransform().TransformPoint(joint->Anchor());
      const glm::vec3 connected =
          other ? other->GetTransform().TransformPoint(joint->ConnectedAnchor()) : joint->ConnectedAnchor();
      widest = std::max(widest, glm::distance(own, connected));
    }
    return widest;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    Reset();
    Boot();
    StartStage();
    engine::RigidBody& body = *Level(c.part)->GetComponent<engine::RigidBody>();
    Input().Press(ScreenOf(body.Position()));
    Frame();
    ASSERT_EQ(Joints().GrabbedRigidbody(), &body);
    const glm::vec2 from = Input().PointerPosition();
    const float liftY = Joints().DragSpring()->GetTransform().Position().y;
    const glm::vec2 to = ScreenOf({c.corner.x, liftY, c.corner.z});
    float widest = 0.0f, hardest = 0.0f;
    for (int i = 1; i <= 240; ++i) {
      Input().Move(from + (to - from) * std::min(1.0f, static_cast<float>(i) / 30.0f));
      Frame();
      widest = std::max(widest, widestGap());
      hardest = std::max(hardest, glm::length(Joints().DragSpring()->CurrentForce()));
    }
    EXPECT_GT(hardest, 60.0f) << "the pull is not a hard one";
    EXPECT_LT(widest, 0.1f) << "a joint tore under the pull";
    Release();
    Seconds(0.5f);
    EXPECT_LT(widestGap(), 0.05f) << "a joint stayed open after the release";
  }
}

}  // namespace
}  // namespace game::testing
