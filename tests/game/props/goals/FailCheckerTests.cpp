#include <gtest/gtest.h>

#include "../PropFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/props/goals/FailChecker.h"

namespace game::testing {
namespace {

class FailCheckerTest : public PropFixture {};

TEST_F(FailCheckerTest, GroundContactFailsOrCompletesWhenInverted) {
  struct Case {
    const char* name;
    bool inverse;
    const char* otherTag;
    int failed;
    int completed;
  };
  const Case cases[] = {
      {"ground fails", false, "Ground", 1, 0},
      {"ground completes when inverted", true, "Ground", 0, 1},
      {"anything else is ignored", false, "Untagged", 0, 0},
      {"a near miss of the tag is ignored", false, "ground", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Boot();
    Frame();
    StartStage();
    engine::SceneObject& head = Bone("Head");
    auto& checker = head.AddComponent<FailChecker>();
    checker.inverse = c.inverse;
    engine::SceneObject& floor = Object("Floor", c.otherTag);
    floor.AddComponent<engine::BoxCollider>();
    checker.OnContactEnter(TouchBy(floor));
    EXPECT_EQ(Failed(), c.failed);
    EXPECT_EQ(Completed(), c.completed);
  }
}

TEST_F(FailCheckerTest, EveryNewGroundContactReportsAgain) {
  engine::SceneObject& head = Bone("Head");
  auto& checker = head.AddComponent<FailChecker>();
  engine::SceneObject& floor = Object("Floor", "Ground");
  floor.AddComponent<engine::BoxCollider>();
  checker.OnContactEnter(TouchBy(floor));
  StartStage();
  EXPECT_EQ(Failed(), 0) << "the touch before the stage was ignored";
  checker.OnContactEnter(TouchBy(floor));
  EXPECT_EQ(Failed(), 1);
}

TEST_F(FailCheckerTest, ARealBumpOfTheFloorIsSeen) {
  StartStage();
  engine::SceneObject& floor = Object("Floor", "Ground");
  floor.GetTransform().SetPosition({20.0f, 0.0f, 20.0f});
  floor.AddComponent<engine::BoxCollider>().SetSize({4.0f, 0.2f, 4.0f});
  engine::SceneObject& head = Object("Head", "Bone");
  head.GetTransform().SetPosition({20.0f, 1.0f, 20.0f});
  head.AddComponent<engine::SphereCollider>();
  head.AddComponent<engine::RigidBody>();
  head.AddComponent<FailChecker>();
  Seconds(1.5f);
  EXPECT_EQ(Failed(), 1);
}

}  // namespace
}  // namespace game::testing
