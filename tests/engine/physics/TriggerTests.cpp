/*
 * Counts trigger enter and exit events as bodies fall, drive or rest in zones, and checks who
 * hears them. In the table test a builder fills a fresh TestWorld and returns the watched object,
 * the loop steps for the case's time, and the object's EventLog holds the counts. The other tests
 * set up their own scenes to follow event partners, a sleeping body and an object destroyed inside
 * its own callback.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"

namespace physics_test {
namespace {

/// Moves its kinematic body 3 units/s along +x, as a vehicle prop does.
class DriveAlongX final : public Component {
  RAGNAP_COMPONENT(DriveAlongX)

 public:
  void Update() override {
    RigidBody& body = *GetSceneObject().GetComponent<RigidBody>();
    // The test world's frames last 0.02 s, so each one advances the body by 3 * 0.02 = 0.06 units.
    body.MovePosition(body.Position() + glm::vec3(3.0f * GetScene().GetTime().deltaTime, 0, 0));
  }
};

struct TriggerCase {
  const char* name;
  /// Builds the scene; returns the object whose EventLog is read.
  std::function<SceneObject&(TestWorld&)> build;
  float seconds;
  int enters;
  int exits;
};

// The EventLog lets the returned zone serve as the watched object; a builder that returns another
// object has to add one itself.
SceneObject& Zone(TestWorld& w, glm::vec3 position, glm::vec3 size) {
  SceneObject& zone = w.AddStaticBox("Zone", position, size, true);
  zone.AddComponent<EventLog>();
  return zone;
}

const TriggerCase kTriggerCases[] = {
    {"BodyFallsThrough",
     [](TestWorld& w) -> SceneObject& {
       // The zone spans y 4.5 to 5.5. The ball's lowest point starts at 7.75 and no floor stops
       // it, so it both enters and leaves.
       SceneObject& zone = Zone(w, {0, 5, 0}, {2, 1, 2});
       w.AddSphere("Ball", {0, 8, 0}, 0.25f);
       return zone;
     },
     2.0f, 1, 1},
    {"TwoCollidersOfOneBodyCountTwice",
     [](TestWorld& w) -> SceneObject& {
       SceneObject& zone = Zone(w, {0, 5, 0}, {4, 1, 4});
       SceneObject& body = w.scene.CreateObject("Body");
       body.GetTransform().SetPosition({0, 8, 0});
       body.AddComponent<RigidBody>();
       // The body has no collider itself. Both spheres fall through the 4-wide zone, and events
       // count per collider, not per body.
       for (float x : {-1.0f, 1.0f}) {
         SceneObject& part = w.scene.CreateObject("Part", &body.GetTransform());
         part.GetTransform().SetLocalPosition({x, 0, 0});
         part.AddComponent<SphereCollider>().SetRadius(0.25f);
       }
       return zone;
     },
     2.0f, 2, 2},
    {"TwoCollidersOnOneObjectCountTwice",
     [](TestWorld& w) -> SceneObject& {
       SceneObject& zone = Zone(w, {0, 5, 0}, {4, 1, 4});
       SceneObject& body = w.AddSphere("Body", {-1, 8, 0}, 0.25f);
       auto& second = body.AddComponent<SphereCollider>();
       second.SetRadius(0.25f);
       // Puts the second sphere at x = -1 + 2 = 1, the layout of the case above but on a single
       // object.
       second.SetCenter({2, 0, 0});
       return zone;
     },
     2.0f, 2, 2},
    {"KinematicBodyMovesThroughStaticZone",
     [](TestWorld& w) -> SceneObject& {
       SceneObject& zone = Zone(w, {0, 0, 0}, {1, 1, 1});
       // The car goes from x = -3 to 3 in 2 seconds. With half widths of 0.5 and 0.25, it overlaps
       // the zone between x = -0.75 and 0.75.
       SceneObject& car = w.AddBox("Car", {-3, 0, 0}, glm::vec3(0.5f));
       car.GetComponent<RigidBody>()->SetKinematic(true);
       car.AddComponent<DriveAlongX>();
       return zone;
     },
     2.0f, 1, 1},
    {"RestingInsideStaysInside",
     [](TestWorld& w) -> SceneObject& {
       w.CreateFloor();
       SceneObject& zone = Zone(w, {0, 1, 0}, {4, 2, 4});
       // The box fills y 0 to 1 inside the zone's 0 to 2 from the start. Four seconds give it time
       // to fall asleep, which must not count as leaving.
       w.AddBox("Box", {0, 0.5f, 0});
       return zone;
     },
     4.0f, 1, 0},
    {"StaticNeverMeetsStatic",
     [](TestWorld& w) -> SceneObject& {
       SceneObject& zone = Zone(w, {0, 0, 0}, {2, 2, 2});
       w.AddStaticBox("Wall", {0, 0, 0}, {1, 1, 1});
       return zone;
     },
     0.5f, 0, 0},
    {"KinematicTriggerMeetsStaticFloor",
     [](TestWorld& w) -> SceneObject& {
       SceneObject& floor = w.CreateFloor();
       floor.AddComponent<EventLog>();
       // The underside is at 0.4 - 0.5 = -0.1, just below the floor's top at 0. Being kinematic,
       // the box stays there: one enter, no exit.
       SceneObject& held = w.AddBox("Held", {0, 0.4f, 0});
       held.GetComponent<RigidBody>()->SetKinematic(true);
       held.GetComponent<BoxCollider>()->SetTrigger(true);
       return floor;
     },
     0.5f, 1, 0},
    {"TriggerOnBodyMeetsStaticCollider",
     [](TestWorld& w) -> SceneObject& {
       w.AddStaticBox("Shelf", {0, 5, 0}, {2, 0.2f, 2});
       SceneObject& ball = w.AddSphere("Ball", {0, 8, 0}, 0.25f);
       // A trigger is not held up by the solid shelf, so the ball drops through and leaves.
       ball.GetComponent<SphereCollider>()->SetTrigger(true);
       ball.AddComponent<EventLog>();
       return ball;
     },
     2.0f, 1, 1},
};

TEST(TriggerEvents, EnterAndLeaveCounts) {
  for (const TriggerCase& c : kTriggerCases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    SceneObject& watched = c.build(w);
    w.StepSeconds(c.seconds);
    const EventLog* log = watched.GetComponent<EventLog>();
    EXPECT_EQ(log->enters, c.enters);
    EXPECT_EQ(log->exits, c.exits);
  }
}

TEST(TriggerEvents, BothSidesHearAndNameTheOtherCollider) {
  TestWorld w;
  SceneObject& zone = Zone(w, {0, 5, 0}, {2, 1, 2});
  SceneObject& ball = w.AddSphere("Ball", {0, 6.5f, 0}, 0.25f);
  ball.AddComponent<EventLog>();
  w.StepSeconds(0.5f);
  const EventLog& zoneLog = *zone.GetComponent<EventLog>();
  const EventLog& ballLog = *ball.GetComponent<EventLog>();
  ASSERT_EQ(zoneLog.enters, 1);
  ASSERT_EQ(ballLog.enters, 1);
  EXPECT_EQ(zoneLog.entered[0], ball.GetComponent<Collider>());
  EXPECT_EQ(ballLog.entered[0], zone.GetComponent<Collider>());
}

TEST(TriggerEvents, BodyAsleepInsideTriggerLeavesOnlyWhenMovedOut) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& zone = Zone(w, {0, 1, 0}, {4, 2, 4});
  SceneObject& box = w.AddBox("Box", {0, 0.5f, 0});
  RigidBody& body = *box.GetComponent<RigidBody>();
  int frames = 0;
  // The cap of 500 frames, 10 seconds, ends the wait if the body never sleeps; the assertion below
  // then fails.
  while (!body.IsSleeping() && frames < 500) {
    w.Step();
    ++frames;
  }
  ASSERT_TRUE(body.IsSleeping());
  w.StepSeconds(2.0f);
  const EventLog& log = *zone.GetComponent<EventLog>();
  EXPECT_EQ(log.enters, 1);
  EXPECT_EQ(log.exits, 0);
  // Moved out by game code: the body wakes, and leaves.
  box.GetTransform().SetPosition({10, 0.5f, 0});
  w.Step(3);
  EXPECT_EQ(log.exits, 1);
}

/// Destroys its own object on the first trigger entry.
class DestroyOnEnter final : public Component {
  RAGNAP_COMPONENT(DestroyOnEnter)

 public:
  // The object outlives this call until the frame loop flushes it, so `heard` can still be read
  // right after the physics step.
  void OnTriggerEnter(Collider& /*other*/) override {
    ++heard;
    GetScene().Destroy(GetSceneObject());
  }
  int heard = 0;
};

TEST(TriggerEvents, NoEventReachesAComponentAfterItsObjectIsDestroyed) {
  TestWorld w;
  SceneObject& zone = w.AddStaticBox("Zone", {0, 0, 0}, {4, 1, 4}, true);
  auto& probe = zone.AddComponent<DestroyOnEnter>();
  // Both balls overlap the zone from the first step on.
  SceneObject& first = w.AddSphere("First", {-1, 0, 0}, 0.25f);
  SceneObject& second = w.AddSphere("Second", {1, 0, 0}, 0.25f);
  first.AddComponent<EventLog>();
  second.AddComponent<EventLog>();
  // One step: both enters are due, the zone hears the first and destroys
  // itself; from then on no event names it or reaches it.
  w.physics.FixedStep(kStep);
  // Has to be read before the frames below, which remove the zone that `probe` belongs to.
  EXPECT_EQ(probe.heard, 1);
  // Zero even for the ball whose entry set off the destruction.
  EXPECT_EQ(first.GetComponent<EventLog>()->enters, 0);
  EXPECT_EQ(second.GetComponent<EventLog>()->enters, 0);
  w.Step(3);  // Flushes the destruction; nothing more may arrive.
  EXPECT_EQ(w.scene.Find("Zone"), nullptr);
}

}  // namespace
}  // namespace physics_test
