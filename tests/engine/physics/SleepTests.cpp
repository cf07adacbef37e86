// Static colliders sleep in Bullet (a resting scene costs next to nothing),
// and bounds are refreshed only for what is awake or was moved: what moves
// must still meet what sleeps.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace physics_test {
namespace {

TEST(Sleeping, ABodyAsleepOnTheFloorIsWokenByOneThatHitsIt) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& resting = w.AddBox("Resting", {0, 0.5f, 0});
  w.StepSeconds(3.0f);
  ASSERT_TRUE(resting.GetComponent<RigidBody>()->IsSleeping());
  // Stays asleep, on the floor, while nothing happens.
  w.StepSeconds(2.0f);
  EXPECT_TRUE(resting.GetComponent<RigidBody>()->IsSleeping());
  EXPECT_NEAR(resting.GetTransform().Position().y, 0.5f, 0.02f);

  SceneObject& thrown = w.AddSphere("Thrown", {-3, 0.5f, 0}, 0.3f, 5.0f);
  thrown.GetComponent<RigidBody>()->SetVelocity({8, 0, 0});
  const float startX = resting.GetTransform().Position().x;
  bool woke = false;
  for (int i = 0; i < 50; ++i) {
    w.Step();
    woke = woke || !resting.GetComponent<RigidBody>()->IsSleeping();
  }
  EXPECT_TRUE(woke);
  EXPECT_GT(resting.GetTransform().Position().x, startX + 0.1f) << "the hit box was pushed";
  EXPECT_NEAR(resting.GetTransform().Position().y, 0.5f, 0.05f) << "and still stands on the floor";
}

TEST(Sleeping, AWorldAllAsleepSolvesNothingUntilABodyIsWoken) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& bottom = w.AddBox("Bottom", {0, 0.5f, 0});
  SceneObject& top = w.AddBox("Top", {0, 1.5f, 0});
  // A trigger around the stack: a static collider Bullet keeps awake.
  w.AddStaticBox("Zone", {0, 1, 0}, {3, 3, 3}, true);
  const auto& world = w.physics.Impl().world;
  w.StepSeconds(4.0f);
  ASSERT_TRUE(bottom.GetComponent<RigidBody>()->IsSleeping());
  ASSERT_TRUE(top.GetComponent<RigidBody>()->IsSleeping());
  w.Step();
  EXPECT_FALSE(world.SolvedLastStep()) << "nothing awake: no islands, no solve";
  const glm::vec3 at = top.GetTransform().Position();
  w.StepSeconds(1.0f);
  EXPECT_FALSE(world.SolvedLastStep());
  EXPECT_EQ(top.GetTransform().Position(), at) << "the stack stays exactly where it slept";
  EXPECT_TRUE(top.GetComponent<RigidBody>()->IsSleeping());

  // A push on the top box: the step solves again, the box slides off the
  // one below (which it wakes) and lands on the floor.
  top.GetComponent<RigidBody>()->AddForce({300, 0, 0}, ForceMode::Impulse);
  w.Step();
  EXPECT_TRUE(world.SolvedLastStep());
  w.StepSeconds(2.0f);
  EXPECT_GT(top.GetTransform().Position().x, at.x + 0.5f);
  EXPECT_LT(top.GetTransform().Position().y, 1.0f) << "fell to the floor";
  EXPECT_NEAR(bottom.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST(Sleeping, AStaticColliderMovedByGameCodeIsMetWhereItNowIs) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& shelf = w.AddStaticBox("Shelf", {0, 1, 0}, {1, 0.2f, 1});
  w.StepSeconds(0.5f);
  shelf.GetTransform().SetPosition({5, 1, 0});
  w.Step();
  RaycastHit hit{};
  ASSERT_TRUE(w.physics.Raycast(Ray{{5, 3, 0}, {0, -1, 0}}, 10.0f, kAllLayers, hit));
  EXPECT_EQ(&hit.collider->GetSceneObject(), &shelf);
  EXPECT_NEAR(hit.point.y, 1.1f, 1e-3f);
  EXPECT_TRUE(w.physics.OverlapSphere({0, 1, 0}, 0.05f).empty()) << "nothing left where it was";
  // A box dropped on its new place lands on it.
  SceneObject& dropped = w.AddBox("Dropped", {5, 2, 0}, glm::vec3(0.3f));
  w.StepSeconds(2.0f);
  EXPECT_NEAR(dropped.GetTransform().Position().y, 1.25f, 0.03f);
}

TEST(Sleeping, ATeleportedSleepingBodyIsFoundWhereItWasPut) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& box = w.AddBox("Box", {0, 0.5f, 0});
  w.StepSeconds(3.0f);
  ASSERT_TRUE(box.GetComponent<RigidBody>()->IsSleeping());
  box.GetTransform().SetPosition({4, 0.5f, 0});
  w.Step();
  EXPECT_FALSE(w.physics.OverlapSphere({4, 0.5f, 0}, 0.1f).empty());
  EXPECT_TRUE(w.physics.OverlapSphere({0, 0.5f, 0}, 0.1f).empty());
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A resting scene skips measuring what did not change; every kind of change
// to a sleeping body's collider or to what is above it must still arrive.
TEST(Sleeping, ChangesToASleepingBodyAndWhatIsAboveItStillArrive) {
  struct Case {
    const char* what;
    void (*change)(SceneObject& holder, SceneObject& box);
    float expectedY;  // where the box's object ends up
  };
  const Case cases[] = {
      // A box twice as tall stands with its centre twice as high.
      {"its collider grown by a setter", [](SceneObject&, SceneObject& box) { box.GetComponent<BoxCollider>()->SetSize({1, 2, 1}); }, 1.0f},
      // The shape half a unit above the object: the object sinks by as much.
      {"its collider's centre moved", [](SceneObject&, SceneObject& box) { box.GetComponent<BoxCollider>()->SetCenter({0, 0.5f, 0}); }, 0.0f},
      // A parent (no body) lifted: the sleeping body goes with it, then falls back.
      {"the object above it moved", [](SceneObject& holder, SceneObject&) { holder.GetTransform().SetPosition({0, 2, 0}); }, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    w.CreateFloor();
    SceneObject& holder = w.scene.CreateObject("Holder");
    SceneObject& box = w.AddBox("Box", {0, 0.5f, 0}, glm::vec3(1), 1.0f, &holder.GetTransform());
    w.StepSeconds(3.0f);
    ASSERT_TRUE(box.GetComponent<RigidBody>()->IsSleeping());
    c.change(holder, box);
    w.Step();
    EXPECT_FALSE(box.GetComponent<RigidBody>()->IsSleeping()) << "the change wakes it";
    w.StepSeconds(3.0f);
    EXPECT_NEAR(box.GetTransform().Position().y, c.expectedY, 0.05f);
  }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A body whose shape has a solid collider on a child (a head and the knot on
// its cap): the child's pose, measured back from world transforms as the body
// moves, carries rounding noise, and that noise alone must not rebuild the
// shape and so wake the body every step.
TEST(Sleeping, ABodyWithAChildColliderComesToRestOnTheFloor) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& head = w.AddSphere("Head", {0.3f, 0.6f, -0.2f}, 0.11f, 0.4f);
  head.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(30, 40, 10))));
  SceneObject& knot = w.scene.CreateObject("Knot", &head.GetTransform());
  knot.GetTransform().SetLocalPosition({0, 0.17f, -0.1f});
  knot.GetTransform().SetLocalScale(glm::vec3(0.06f));
  knot.AddComponent<SphereCollider>().SetRadius(0.5f);
  w.StepSeconds(6.0f);
  EXPECT_TRUE(head.GetComponent<RigidBody>()->IsSleeping());
  EXPECT_GT(knot.GetTransform().Position().y, 0.02f) << "the knot rests on the floor, not in it";
}

}  // namespace
}  // namespace physics_test
