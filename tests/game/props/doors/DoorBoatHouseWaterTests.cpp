// TrainDoor, Boat, House and Water.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../PropFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/props/doors/Boat.h"
#include "game/props/doors/House.h"
#include "game/props/doors/TrainDoor.h"
#include "game/props/goals/TriggerDetector.h"
#include "game/props/doors/Water.h"

namespace game::testing {
namespace {

class MoverTest : public PropFixture {
 protected:
  /// A detector over one bone that is not inside (incomplete), or over nothing (complete).
  TriggerDetector& Detector(bool complete) {
    engine::SceneObject& zone = Object("Zone", "Untagged", nullptr, false);
    auto& d = zone.AddComponent<TriggerDetector>();
    if (!complete) d.targets.emplace_back(&Bone("Head").GetTransform());
    zone.SetActive(true);
    return d;
  }
};

TEST_F(MoverTest, TrainDoorShutsOnceItsDetectorCompletes) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    Reset();
    Boot();
    Frame();
    engine::SceneObject& door = Object("Door");
    const glm::vec3 start = door.GetTransform().LocalPosition();
    auto& d = door.AddComponent<TrainDoor>();
    EXPECT_EQ(d.stopDistance, 0.1f);
    d.targetPosition = start + glm::vec3(1.0f, 0.0f, 0.0f);
    d.time = 0.5f;
    d.triggerDetector = &Detector(complete);
    Frame();
    EXPECT_EQ(d.closed, complete) << "an empty list closes it on the first frame";
    Seconds(1.0f);
    const float left = glm::distance(door.GetTransform().LocalPosition(), d.targetPosition);
    if (complete) {
      EXPECT_LE(left, 0.1f);
      EXPECT_GT(left, 0.0f) << "it stops within the stop distance, not on the target";
      EXPECT_EQ(d.RunningRoutines(), 0);
    } else {
      EXPECT_EQ(door.GetTransform().LocalPosition(), start);
    }
  }
}

TEST_F(MoverTest, BoatWaitsHalfASecondThenSinksToItsFloorOnce) {
  struct Case {
    float startY;
    bool moves;
  };
  for (const Case c : {Case{0.0f, true}, Case{-2.32f, false}, Case{-3.0f, false}}) {
    SCOPED_TRACE(c.startY);
    Reset();
    Boot();
    Frame();
    engine::SceneObject& boat = Object("Boat");
    boat.GetTransform().SetLocalPosition({1.0f, c.startY, 2.0f});
    auto& b = boat.AddComponent<Boat>();
    b.moveSpeed = 2.0f;
    b.triggerDetector = &Detector(true);
    Frame();
    EXPECT_TRUE(b.moving);
    Seconds(0.45f);
    EXPECT_EQ(boat.GetTransform().LocalPosition().y, c.startY) << "the half-second wait";
    Seconds(0.3f);
    if (c.moves) {
      EXPECT_LT(boat.GetTransform().LocalPosition().y, c.startY);
    }
    Seconds(2.0f);
    const glm::vec3 end = boat.GetTransform().LocalPosition();
    if (c.moves) {
      EXPECT_LE(end.y, -2.32f);
      EXPECT_GT(end.y, -2.32f - 2.0f / 60.0f - 1e-4f) << "it stops at the first step at or below";
    } else {
      EXPECT_EQ(end.y, c.startY);
    }
    EXPECT_EQ(end.x, 1.0f);
    EXPECT_EQ(end.z, 2.0f);
    EXPECT_EQ(b.RunningRoutines(), 0);
  }
}

TEST_F(MoverTest, OnlyTheExactNameKeyClosesTheHouseDoor) {
  struct Case {
    const char* name;
    bool closes;
  };
  for (const Case c : {Case{"key", true}, Case{"Key", false}, Case{"key (1)", false}, Case{"keys", false}}) {
    SCOPED_TRACE(c.name);
    Reset();
    Boot();
    Frame();
    StartStage();
    engine::SceneObject& house = Object("House");
    engine::SceneObject& door = Object("Door", "Untagged", &house);
    auto& h = house.AddComponent<House>();
    h.door = &door.GetTransform();
    engine::SceneObject& key = Object(c.name);
    key.AddComponent<engine::BoxCollider>();
    h.OnTriggerEnter(*key.GetComponent<engine::Collider>());
    EXPECT_EQ(Completed(), c.closes ? 1 : 0);
    Frame();
    const float yawAfterOne = door.GetTransform().LocalEulerAngles().y;
    Seconds(2.0f);
    const float yaw = door.GetTransform().LocalEulerAngles().y;
    if (c.closes) {
      // Two steps so far (the first pass and this frame's), each about 5 × frame time of what is left.
      EXPECT_LT(yawAfterOne, 360.0f - 10.0f);
      EXPECT_GT(yawAfterOne, 360.0f - 16.0f);
      EXPECT_NEAR(yaw, 270.0f, 0.5f) << "eased to a yaw of -90";
    } else {
      EXPECT_EQ(yaw, 0.0f);
    }
  }
}

class WaterTest : public PropFixture {
 protected:
  Water& Make(float time) {
    engine::SceneObject& o = Object("Water");
    start = o.GetTransform().LocalPosition();
    auto& w = o.AddComponent<Water>();
    w.targetPosition = start + glm::vec3(0.0f, 1.0f, 0.0f);
    w.time = time;
    Frame();
    return w;
  }
  float Risen(const Water& w) const { return w.GetTransform().LocalPosition().y - start.y; }
  glm::vec3 start{0.0f};
};

TEST_F(WaterTest, WaitsBehindThePlayButtonThenRisesToJustShortOfItsTarget) {
  Water& w = Make(1.01f);
  EXPECT_EQ(w.startPos, start);
  Seconds(1.0f);
  EXPECT_EQ(Risen(w), 0.0f) << "the play button is fully shown";
  StartStage();
  EXPECT_GT(Risen(w), 0.0f) << "it moves from the stage start";
  Seconds(1.5f);
  EXPECT_GE(w.t, 1.0f);
  const float gap = 1.0f - Risen(w);
  EXPECT_GT(gap, 0.0f) << "not snapped onto the target";
  EXPECT_LT(gap, (1.0f / 60.0f) / 1.01f + 1e-5f) << "short by at most one frame's step";
  const float rested = Risen(w);
  Seconds(0.5f);
  EXPECT_EQ(Risen(w), rested);
}

TEST_F(WaterTest, ZeroTimeNeverMoves) {
  Water& w = Make(0.0f);
  StartStage();
  Seconds(1.0f);
  EXPECT_TRUE(std::isinf(w.t));
  EXPECT_EQ(Risen(w), 0.0f);
}

TEST_F(WaterTest, KeepsRisingAfterAFailureAndStopsOnceTheWinPanelIsFullyShown) {
  struct Case {
    bool win;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.win ? "won" : "lost");
    Reset();
    Boot();
    Frame();
    Water& w = Make(10.0f);
    StartStage();
    if (c.win) Ui().OnLevelCompleted();
    else Ui().OnLevelFailed();
    Seconds(1.0f);
    const float at = Risen(w);
    Seconds(1.0f);
    if (c.win) {
      EXPECT_EQ(Ui().stageCompleted->Alpha(), 1.0f);
      EXPECT_EQ(Risen(w), at);
    } else {
      EXPECT_NEAR(Risen(w) - at, 0.1f, 0.01f) << "a tenth a second of a 10 s rise";
    }
  }
}

}  // namespace
}  // namespace game::testing
