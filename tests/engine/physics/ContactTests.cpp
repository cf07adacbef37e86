/*
 * Drops boxes and a sphere onto a floor or onto each other and checks which contacts are reported,
 * to which objects, and with what data. Each test builds its own world and attaches its EventLog
 * components before the first step, so the first touch is already recorded. The stepping then runs
 * well past the landing, so a contact repeated while a body rests would push the counts above the
 * expected ones.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"

namespace physics_test {
namespace {

TEST(ContactEvents, BeginOncePerTouch) {
  TestWorld w;
  SceneObject& floor = w.CreateFloor();
  auto& floorLog = floor.AddComponent<EventLog>();
  SceneObject& box = w.AddBox("Box", {0, 2, 0});
  auto& boxLog = box.AddComponent<EventLog>();
  w.StepSeconds(3.0f);  // lands and rests
  EXPECT_EQ(floorLog.contacts.size(), 1u);
  EXPECT_EQ(boxLog.contacts.size(), 1u);
  // Lifted by game code and dropped again: a second touch.
  box.GetTransform().SetPosition({0, 2, 0});
  // The box rests with its centre at 0.5, so the move to 2 opens a gap of 1.5 and ends the old
  // touch. Falling that far takes about 0.55 s, which leaves most of the 3 s for resting.
  w.StepSeconds(3.0f);
  EXPECT_EQ(floorLog.contacts.size(), 2u);
  EXPECT_EQ(boxLog.contacts.size(), 2u);
  // Solid touches must not leak into the trigger counters; one sum covers both.
  EXPECT_EQ(floorLog.enters + floorLog.exits, 0);
}

TEST(ContactEvents, ContactDescribesTheTouch) {
  TestWorld w;
  SceneObject& floor = w.CreateFloor();
  SceneObject& ball = w.AddSphere("Ball", {0, 1.5f, 0});
  auto& ballLog = ball.AddComponent<EventLog>();
  w.StepSeconds(1.0f);
  ASSERT_EQ(ballLog.contacts.size(), 1u);
  const Contact& c = ballLog.contacts[0];
  EXPECT_EQ(c.thisCollider, ball.GetComponent<Collider>());
  EXPECT_EQ(c.otherCollider, floor.GetComponent<Collider>());
  EXPECT_EQ(c.otherBody, nullptr);
  EXPECT_EQ(c.otherObject, &floor);
  // Floor pushes the ball up; the ball was falling onto it (~4.4 units/s after 1 m).
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
  // The sign is that of the ball's motion relative to the floor, so a swapped subtraction would
  // give about +4.4 and fail.
  EXPECT_LT(c.relativeVelocity.y, -3.0f);
}

TEST(ContactEvents, NoContactWithoutADynamicSide) {
  TestWorld w;
  SceneObject& floor = w.CreateFloor();
  auto& floorLog = floor.AddComponent<EventLog>();
  // Both pairs overlap from the start: the unit box reaches 0.05 below the floor's top, and the
  // two boxes share half their width. The silence therefore comes from the kinematic and static
  // sides, not from a gap.
  SceneObject& held = w.AddBox("Held", {0, 0.45f, 0});
  held.GetComponent<RigidBody>()->SetKinematic(true);
  SceneObject& other = w.AddBox("Other", {0.5f, 0.45f, 0});
  other.GetComponent<RigidBody>()->SetKinematic(true);
  auto& heldLog = held.AddComponent<EventLog>();
  w.StepSeconds(0.5f);
  EXPECT_TRUE(floorLog.contacts.empty());
  EXPECT_TRUE(heldLog.contacts.empty());
}

// The "other object" is the other collider's body's object, or the other
// collider's own object when it has no body; each side's listeners are the
// collider's object and its body's object, once each.
TEST(ContactEvents, OtherObjectIsTheOtherBodysObject) {
  TestWorld w;
  SceneObject& floor = w.CreateFloor();
  auto& floorLog = floor.AddComponent<EventLog>();
  SceneObject& body = w.scene.CreateObject("Body");
  body.GetTransform().SetPosition({0, 1, 0});
  body.AddComponent<RigidBody>();
  auto& bodyLog = body.AddComponent<EventLog>();
  // The body has no collider of its own, so the foot's sphere is what lands. Its lowest point
  // starts at 1 - 0.5 - 0.2 = 0.3 above the floor.
  SceneObject& foot = w.scene.CreateObject("Foot", &body.GetTransform());
  foot.GetTransform().SetLocalPosition({0, -0.5f, 0});
  foot.AddComponent<SphereCollider>().SetRadius(0.2f);
  auto& footLog = foot.AddComponent<EventLog>();
  w.StepSeconds(1.0f);

  ASSERT_FALSE(floorLog.contacts.empty());
  const Contact& seenByFloor = floorLog.contacts[0];
  EXPECT_EQ(seenByFloor.otherCollider, foot.GetComponent<Collider>());
  EXPECT_EQ(seenByFloor.otherBody, body.GetComponent<RigidBody>());
  EXPECT_EQ(seenByFloor.otherObject, &body);

  struct Case {
    const char* who;
    const EventLog* log;
  };
  for (const Case& c : {Case{"collider's object", &footLog}, Case{"body's object", &bodyLog}}) {
    SCOPED_TRACE(c.who);
    ASSERT_EQ(c.log->contacts.size(), 1u);
    // The log on the body's object must name the foot too, so a listener there can tell which
    // collider was touched.
    EXPECT_EQ(c.log->contacts[0].thisCollider, foot.GetComponent<Collider>());
    EXPECT_EQ(c.log->contacts[0].otherObject, &floor);
    EXPECT_EQ(c.log->contacts[0].otherBody, nullptr);
  }
}

TEST(ContactEvents, SameObjectHearsOnce) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& box = w.AddBox("Box", {0, 1, 0});
  auto& log = box.AddComponent<EventLog>();
  w.StepSeconds(1.0f);
  // The box holds both the collider and the body, so it qualifies as a listener twice but must be
  // told once.
  EXPECT_EQ(log.contacts.size(), 1u);
}

TEST(ContactEvents, TwoDynamicBodiesEachNameTheOther) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& lower = w.AddBox("Lower", {0, 0.5f, 0});
  // The upper box starts 0.5 above the lower one, which already stands on the floor. That gap
  // fixes the order of the lower box's two contacts checked below.
  SceneObject& upper = w.AddBox("Upper", {0, 2.0f, 0});
  auto& lowerLog = lower.AddComponent<EventLog>();
  auto& upperLog = upper.AddComponent<EventLog>();
  w.StepSeconds(2.0f);
  ASSERT_EQ(upperLog.contacts.size(), 1u);
  EXPECT_EQ(upperLog.contacts[0].otherObject, &lower);
  EXPECT_EQ(upperLog.contacts[0].otherBody, lower.GetComponent<RigidBody>());
  // The lower box touched the floor and then the upper box.
  ASSERT_EQ(lowerLog.contacts.size(), 2u);
  EXPECT_EQ(lowerLog.contacts[1].otherObject, &upper);
}

}  // namespace
}  // namespace physics_test
