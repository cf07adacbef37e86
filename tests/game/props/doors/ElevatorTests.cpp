#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../PropFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/props/doors/Elevator.h"
#include "game/props/doors/ElevatorDoor.h"

namespace game::testing {
namespace {

/// A lift 2 units wide with its own trigger; two doors sliding from ±1 to
/// ±0.25 in one second; the root bone a bare transform placed by the test.
class ElevatorTest : public PropFixture {
 protected:
  void Build(float stopDistance = 0.05f, float time = 1.0f) {
    engine::SceneObject& lift = Object("Lift", "Untagged", nullptr, false);
    lift.AddComponent<engine::BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
    lift.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    elevator = &lift.AddComponent<Elevator>();
    elevator->time = time;
    elevator->stopDistance = stopDistance;
    for (float side : {-1.0f, 1.0f}) {
      engine::SceneObject& door = Object(side < 0 ? "DoorL" : "DoorR", "Untagged", &lift);
      door.GetTransform().SetLocalPosition({side, 0.0f, -1.2f});
      door.AddComponent<engine::BoxCollider>().SetSize({0.5f, 2.0f, 0.1f});
      auto& body = door.AddComponent<engine::RigidBody>();
      body.SetKinematic(true);
      door.AddComponent<ElevatorDoor>();
      Elevator::Door d;
      d.startPos = {side, 0.0f, -1.2f};
      d.targetPos = {side * 0.25f, 0.0f, -1.2f};
      d.obj = &door.GetTransform();
      elevator->doors.push_back(d);
    }
    root = &Object("Root");
    elevator->rootBone = &root->GetTransform();
    PlaceRoot(true);
    lift.SetActive(true);
    Frame();
  }
  void PlaceRoot(bool inside) {
    root->GetTransform().SetPosition(elevator->GetTransform().Position() + glm::vec3(0.0f, 0.0f, inside ? 0.0f : 3.0f));
  }
  float Gap(int door) const {
    const Elevator::Door& d = elevator->doors[door];
    return glm::distance(d.obj->LocalPosition(), d.startPos);
  }
  void TouchDoor(int door) {
    elevator->doors[door].obj->GetSceneObject().GetComponent<ElevatorDoor>()->OnContactEnter(TouchBy(Bone("Hand")));
  }

  Elevator* elevator = nullptr;
  engine::SceneObject* root = nullptr;
};

TEST_F(ElevatorTest, RootBoneInsideAtAFullCloseReopensUntilACloseFindsItOutside) {
  StartStage();
  Build();
  EXPECT_EQ(elevator->RunningRoutines(), 2) << "both doors start closing at set-up";
  Seconds(1.05f);
  ASSERT_TRUE(elevator->doors[0].closed && elevator->doors[1].closed);
  // The closing that ran the test was stopped from inside its own pass; it
  // did not start a third movement after the reopening cleared `blocked`.
  EXPECT_EQ(elevator->RunningRoutines(), 2);
  EXPECT_FALSE(elevator->blocked);
  EXPECT_EQ(Completed(), 0);
  Seconds(1.1f);
  EXPECT_LE(Gap(0), 0.05f) << "open again";
  EXPECT_LE(Gap(1), 0.05f);
  PlaceRoot(false);
  Seconds(1.8f);
  EXPECT_LE(Gap(0), 0.05f) << "pausing 2 s";
  Seconds(1.3f);
  EXPECT_GT(Gap(0), 0.7f) << "closed again";
  EXPECT_EQ(Completed(), 1);
}

TEST_F(ElevatorTest, ABoneTouchingADoorReopensBothWhetherClosingOrOpen) {
  StartStage();
  Build();
  PlaceRoot(false);
  Seconds(0.5f);
  const float half = Gap(1);
  ASSERT_GT(half, 0.2f);
  TouchDoor(0);
  EXPECT_FALSE(elevator->blocked) << "cleared by the openings' first passes";
  EXPECT_EQ(elevator->RunningRoutines(), 2);
  Seconds(0.3f);
  EXPECT_LT(Gap(1), half) << "the other door reopens too";
  Seconds(1.0f);
  ASSERT_LE(Gap(0), 0.05f);
  // Open and pausing: a touch starts the pause again.
  Seconds(1.5f);
  TouchDoor(1);
  Seconds(1.5f);
  EXPECT_LE(Gap(0), 0.05f) << "the pause began again at the touch";
  Seconds(0.7f);
  EXPECT_GT(Gap(0), 0.05f) << "closing after the new pause";
  EXPECT_EQ(Completed(), 0);
  Seconds(1.0f);
  EXPECT_EQ(Completed(), 1);
}

TEST_F(ElevatorTest, DoorsClosedBeforeTheStageWaitForAReopening) {
  Build();
  PlaceRoot(false);
  Seconds(1.1f);
  ASSERT_TRUE(elevator->doors[0].closed && elevator->doors[1].closed);
  StartStage();
  Seconds(3.0f);
  EXPECT_EQ(Completed(), 0) << "the early report was ignored and nothing repeats it";
  EXPECT_EQ(elevator->RunningRoutines(), 0);
  TouchDoor(0);
  Seconds(4.2f);
  EXPECT_EQ(Completed(), 1);
}

TEST_F(ElevatorTest, AStopDistanceBelowTheLastStepLeavesTheDoorJustShortOfOpen) {
  StartStage();
  // 1.01 s keeps every step's progress clear of exactly 1.
  Build(0.001f, 1.01f);
  Seconds(1.1f);  // closed, root inside: reopening
  Seconds(3.0f);
  const float gap = Gap(0);
  EXPECT_GT(gap, 0.001f);
  EXPECT_LT(gap, 0.75f / 60.0f / 1.01f + 1e-4f) << "short by at most one frame's share";
  Seconds(3.0f);
  EXPECT_EQ(Gap(0), gap) << "it never closes again";
  EXPECT_EQ(elevator->RunningRoutines(), 2);
}

}  // namespace
}  // namespace game::testing
