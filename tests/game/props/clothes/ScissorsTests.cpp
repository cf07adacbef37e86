#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "../PropsFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "game/props/clothes/Scissors.h"
#include "game/props/clothes/TriggerButton.h"

namespace game::testing {
namespace {

constexpr const char* kBedroom = R"({ "name": "Bedroom", "children": [
  { "name": "Bed", "position": [1.2, 0.3, 1.5],
    "components": [ { "type": "RigidBody", "isKinematic": true, "useGravity": false },
                    { "type": "BoxCollider", "size": [0.6, 0.1, 1] } ] },
  { "name": "Weight", "position": [-1.2, 1.5, 1.5],
    "components": [ { "type": "RigidBody", "isKinematic": true, "useGravity": false },
                    { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] } ] },
  { "name": "Rope", "tag": "Rope", "position": [-1.2, 2, 1.5],
    "components": [ { "type": "BoxCollider", "size": [0.02, 0.5, 0.02] } ] },
  { "name": "Grip", "position": [0, 0.05, 0.02], "euler": [0, 0, 90] },
  { "name": "Scissors", "position": [0.8, 0.05, -0.5],
    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [0.1, 0.02, 0.2] },
                    { "type": "Scissors", "weight": { "ref": "Weight", "component": "RigidBody" },
                      "bed": { "ref": "Bed", "component": "RigidBody" }, "axisOfRotation": [0, 0, 1],
                      "angleOfRotation": 90, "rHandReferancePoint": { "ref": "Grip" },
                      "lHandReferancePoint": { "ref": "Grip" } } ] },
  { "name": "Button", "position": [-1.2, 0.05, -1],
    "components": [ { "type": "BoxCollider", "isTrigger": true },
                    { "type": "TriggerButton", "scissors": { "ref": "Scissors", "component": "Scissors" } } ] } ] })";

class ScissorsTest : public PropsFixture {
 protected:
  void Place() {
    room = &Spawn(kBedroom);
    Scissors& s = TheScissors();
    s.emoji = &Bubble();
    s.rHand = &Level("Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand")->GetTransform();
    s.lHand = &Level("Character/Hips/Spine/UpperArm.L/LowerArm.L/Hand")->GetTransform();
    Frame();
  }
  Scissors& TheScissors() { return *room->GetComponentInChildren<Scissors>(); }
  TriggerButton& Button() { return *room->GetComponentInChildren<TriggerButton>(); }
  engine::RigidBody& Weight() { return *room->GetTransform().Find("Weight")->GetSceneObject().GetComponent<engine::RigidBody>(); }
  engine::RigidBody& Bed() { return *room->GetTransform().Find("Bed")->GetSceneObject().GetComponent<engine::RigidBody>(); }
  engine::Collider& Rope() { return *room->GetTransform().Find("Rope")->GetSceneObject().GetComponent<engine::Collider>(); }
  engine::Collider& RightHand() {
    return *Level("Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand")->GetComponent<engine::Collider>();
  }
  /// Degrees the bed has turned from where it started.
  float BedTurn() {
    return glm::degrees(glm::angle(glm::conjugate(TheScissors().initialRotation) * Bed().Rotation()));
  }
  void RunUntilTheBedStops() {
    for (int i = 0; i < 200 && TheScissors().RunningRoutines() > 0; ++i) Frame();
  }

  engine::SceneObject* room = nullptr;
};

TEST_F(ScissorsTest, TheButtonFiresOnceForAnyBoneWithoutTheScissorsHeld) {
  Boot();
  StartStage();
  Place();
  Button().OnTriggerEnter(Toucher("Teddy", "Untagged"));
  EXPECT_FALSE(Button().triggered);
  Button().OnTriggerEnter(Toucher("Foot.L", "Bone"));
  EXPECT_TRUE(Button().triggered);
  EXPECT_FALSE(Weight().IsKinematic());
  EXPECT_TRUE(Weight().UseGravity());
  EXPECT_FALSE(TheScissors().grabbed);
  Button().OnTriggerEnter(Toucher("Head", "Bone"));
  EXPECT_EQ(TheScissors().RunningRoutines(), 1) << "a second bone does nothing";
  Seconds(0.4f);
  EXPECT_FALSE(CompletedShown()) << "the report waits half a second";
  Seconds(0.2f);
  EXPECT_TRUE(CompletedShown());
  EXPECT_FALSE(Sleeping()) << "the tipped sleeper wakes up";
}

TEST_F(ScissorsTest, TheRopeIsCutOnlyByHeldScissors) {
  Boot();
  StartStage();
  Place();
  Scissors& scissors = TheScissors();
  scissors.OnTriggerEnter(Rope());
  EXPECT_TRUE(Weight().IsKinematic()) << "not held: nothing";
  scissors.OnTriggerEnter(RightHand());
  ASSERT_TRUE(scissors.grabbed);
  EXPECT_EQ(scissors.GetTransform().Parent(), &RightHand().GetTransform());
  EXPECT_EQ(scissors.GetTransform().LocalPosition(), glm::vec3(0, 0.05f, 0.02f)) << "the marker's local pose";
  EXPECT_EQ(CountAnalytics("item_grabbed", 1), 1);
  EXPECT_TRUE(log.Contains("item grabbed! 1"));
  scissors.OnTriggerEnter(RightHand());
  EXPECT_EQ(CountAnalytics("item_grabbed", 1), 1) << "held already";
  scissors.OnTriggerEnter(Rope());
  EXPECT_FALSE(Weight().IsKinematic());
}

TEST_F(ScissorsTest, TheBedTurnsInSeventeenFramesAndOvershootsByTheLastStep) {
  Boot();
  StartStage();
  Place();
  ASSERT_FLOAT_EQ(runtime->Scene().GetTime().fixedDeltaTime, 0.02f);
  TheScissors().Finish();
  Seconds(0.5f);
  int turning = 0;
  while (TheScissors().RunningRoutines() > 0 && turning < 100) {
    Frame();
    ++turning;
  }
  Frame();  // the last move is carried out in the next step
  EXPECT_NEAR(TheScissors().input, 1.02f, 1e-4f);
  EXPECT_NEAR(BedTurn(), 91.8f, 0.05f);
  EXPECT_GE(turning, 16);
  EXPECT_LE(turning, 18);
  const glm::vec3 axis = glm::axis(glm::conjugate(TheScissors().initialRotation) * Bed().Rotation());
  EXPECT_NEAR(std::abs(axis.z), 1.0f, 1e-3f) << "about its own z";

  // A second cut after the turn reports again but turns nothing.
  TheScissors().Finish();
  Seconds(1.0f);
  EXPECT_NEAR(TheScissors().input, 1.02f, 1e-4f);
  EXPECT_NEAR(BedTurn(), 91.8f, 0.05f);
  EXPECT_EQ(TheScissors().RunningRoutines(), 0);
}

// The bed tips under the player's finger: the drag lets go at once, even
// though the finger is still down, and the body gets its own drag back.
TEST_F(ScissorsTest, TheDragIsLetGoWhenTheBedTipsWhileTheFingerIsStillDown) {
  Boot();
  StartStage();
  Place();
  engine::RigidBody& hips = *Level("Character/Hips")->GetComponent<engine::RigidBody>();
  const float ownDrag = hips.Drag();
  Input().Press(ScreenOf(hips.Position()));
  Frames(5);
  engine::SpringJoint* spring = Joints().DragSpring();
  ASSERT_NE(spring, nullptr);
  ASSERT_EQ(spring->ConnectedBody(), &hips) << "the hips are held";
  ASSERT_NE(hips.Drag(), ownDrag);
  Button().OnTriggerEnter(Toucher("Foot.L", "Bone"));
  EXPECT_EQ(spring->ConnectedBody(), nullptr);
  EXPECT_EQ(hips.Drag(), ownDrag);
  EXPECT_TRUE(Input().GetPointer()) << "the finger is still down";
  Input().Move(ScreenOf(hips.Position() + glm::vec3(0.5f, 0, 0)));
  Seconds(0.6f);
  EXPECT_EQ(spring->ConnectedBody(), nullptr) << "nothing is picked up again while the finger stays";
  EXPECT_TRUE(CompletedShown());
  Input().Release(ScreenOf(hips.Position()));
  Frames(5);
  EXPECT_EQ(hips.Drag(), ownDrag);
}

}  // namespace
}  // namespace game::testing
