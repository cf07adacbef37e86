#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "TestWorld.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/scene/Behaviour.h"

namespace physics_test {
namespace {

/// Holds its body kinematic and its collider a trigger for 0.1 s, like a
/// freshly placed prop that must not kick the scene apart.
class KinematicRelease final : public Behaviour {
  RAGNAP_COMPONENT(KinematicRelease)

 public:
  void Start() override {
    GetSceneObject().GetComponent<RigidBody>()->SetKinematic(true);
    GetSceneObject().GetComponent<Collider>()->SetTrigger(true);
    CallLater(0.1f, &KinematicRelease::Release);
  }
  void Release() {
    GetSceneObject().GetComponent<RigidBody>()->SetKinematic(false);
    GetSceneObject().GetComponent<Collider>()->SetTrigger(false);
  }
};

TEST(RigidBodies, KinematicTriggerBecomesSolidDynamicAfterATenthOfASecond) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& prop = w.AddBox("Prop", {0, 2, 0});
  prop.AddComponent<KinematicRelease>();
  // A ball dropped through the held prop passes through it.
  SceneObject& ball = w.AddSphere("Ball", {0, 2.6f, 0}, 0.1f);
  ball.GetComponent<RigidBody>()->SetVelocity({0, -20, 0});
  w.Step(4);  // 0.08 s
  EXPECT_FLOAT_EQ(prop.GetTransform().Position().y, 2.0f);
  EXPECT_LT(ball.GetTransform().Position().y, 1.5f);
  w.scene.Destroy(ball);  // out of the way of the landing
  w.StepSeconds(2.0f);
  // Released: it fell and rests on the floor, solid.
  EXPECT_NEAR(prop.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_FALSE(prop.GetComponent<RigidBody>()->IsKinematic());
  EXPECT_FALSE(prop.GetComponent<Collider>()->IsTrigger());
}

TEST(RigidBodies, DragFollowsTheWorkedPrediction) {
  struct Case {
    float drag;
    float angularDrag;
    int steps;
  };
  for (const Case& c : {Case{0.0f, 0.0f, 50}, Case{2.0f, 0.5f, 50}, Case{10.0f, 5.0f, 25}}) {
    SCOPED_TRACE(c.drag);
    TestWorld w;
    w.physics.SetGravity({0, 0, 0});
    SceneObject& ball = w.AddSphere("Ball", {0, 10, 0});
    RigidBody& body = *ball.GetComponent<RigidBody>();
    body.SetDrag(c.drag);
    body.SetAngularDrag(c.angularDrag);
    body.SetVelocity({10, 0, 0});
    body.SetAngularVelocity({0, 3, 0});
    w.Step(c.steps);
    // v_n = v_0 / (1 + drag * dt)^n, and x_n = sum of v_k * dt for k = 1..n.
    const double factor = 1.0 / (1.0 + c.drag * kStep);
    double v = 10.0;
    double x = 0.0;
    for (int i = 0; i < c.steps; ++i) {
      v *= factor;
      x += v * kStep;
    }
    const double w3 = 3.0 * std::pow(1.0 / (1.0 + c.angularDrag * kStep), c.steps);
    EXPECT_NEAR(body.Velocity().x, v, 1e-4 * 10);
    EXPECT_NEAR(ball.GetTransform().Position().x, x, 1e-3);
    EXPECT_NEAR(body.AngularVelocity().y, w3, 1e-3);
  }
}

TEST(RigidBodies, BodyAtRestFallsAsleepWithinAFewSeconds) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& box = w.AddBox("Box", {0, 1.0f, 0});
  RigidBody& body = *box.GetComponent<RigidBody>();
  w.Step();
  EXPECT_FALSE(body.IsSleeping());
  w.StepSeconds(4.0f);
  EXPECT_TRUE(body.IsSleeping());
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
}

// A bed or a platform that game code leaves alone must not keep what lies on
// it awake (the whole ragdoll would be simulated every step); moving it again
// wakes what it carries, and it pushes as before.
TEST(RigidBodies, BodiesOnAnUnmovedKinematicBodySleepAndItsMoveWakesThem) {
  struct Case {
    const char* name;
    bool byMove;  // MovePosition, else a transform written by game code
  };
  for (const Case c : {Case{"move", true}, Case{"teleport", false}}) {
    TestWorld w;
    w.CreateFloor();
    SceneObject& platform = w.AddBox("Platform", {0, 0.5f, 0}, {4, 0.2f, 4});
    RigidBody& bed = *platform.GetComponent<RigidBody>();
    bed.SetKinematic(true);
    SceneObject& box = w.AddBox("Box", {0, 1.2f, 0}, glm::vec3(0.4f));
    RigidBody& body = *box.GetComponent<RigidBody>();
    w.StepSeconds(5.0f);
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_FALSE(bed.IsSleeping()) << "a kinematic body never reports sleep";
    const glm::vec3 before = box.GetTransform().Position();
    for (int i = 0; i < 25; ++i) {
      const glm::vec3 next = platform.GetTransform().Position() + glm::vec3(0, 0.01f, 0);
      if (c.byMove) {
        bed.MovePosition(next);
      } else {
        platform.GetTransform().SetPosition(next);
      }
      w.Step();
    }
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_GT(box.GetTransform().Position().y, before.y + 0.15f) << "carried up";
  }
}

TEST(RigidBodies, GravityFlagTakesEffectAtTheNextStep) {
  TestWorld w;
  SceneObject& ball = w.AddSphere("Ball", {0, 10, 0});
  RigidBody& body = *ball.GetComponent<RigidBody>();
  body.SetUseGravity(false);
  w.Step(10);
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 10.0f);
  body.SetUseGravity(true);
  w.Step(10);
  EXPECT_LT(ball.GetTransform().Position().y, 9.9f);
}

TEST(RigidBodies, FrozenAxesDoNotMove) {
  struct Case {
    int constraints;
    glm::vec3 expectMoves;  // 1 where the axis may move
  };
  const Case cases[] = {
      {RigidBodyConstraints::None, {1, 1, 1}},
      {RigidBodyConstraints::FreezePositionX, {0, 1, 1}},
      {RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezePositionZ, {1, 0, 0}},
      {RigidBodyConstraints::FreezeAll, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constraints);
    TestWorld w;
    SceneObject& ball = w.AddSphere("Ball", {0, 10, 0});
    RigidBody& body = *ball.GetComponent<RigidBody>();
    body.SetConstraints(c.constraints);
    w.Step();
    body.AddForce({50, 0, 50}, ForceMode::Impulse);
    w.Step(10);
    const glm::vec3 moved = glm::abs(ball.GetTransform().Position() - glm::vec3(0, 10, 0));
    for (int axis = 0; axis < 3; ++axis) {
      if (c.expectMoves[axis] > 0) {
        EXPECT_GT(moved[axis], 0.01f) << axis;
      } else {
        EXPECT_EQ(moved[axis], 0.0f) << axis;
      }
    }
  }
}

TEST(RigidBodies, ImpulseAtAPointAlsoSpins) {
  TestWorld w;
  w.physics.SetGravity({0, 0, 0});
  SceneObject& box = w.AddBox("Box", {0, 0, 0}, glm::vec3(1), 2.0f);
  RigidBody& body = *box.GetComponent<RigidBody>();
  w.Step();
  body.AddForceAtPosition({-4, 0, 0}, {0, 0.5f, 0}, ForceMode::Impulse);
  // Momentum: 4 N s over 2 kg.
  EXPECT_NEAR(body.Velocity().x, -2.0f, 1e-5f);
  EXPECT_GT(std::abs(body.AngularVelocity().z), 0.1f);
}

TEST(RigidBodies, TransformWrittenByGameCodeTeleportsTheBody) {
  TestWorld w;
  w.physics.SetGravity({0, 0, 0});
  SceneObject& ball = w.AddSphere("Ball", {0, 0, 0});
  RigidBody& body = *ball.GetComponent<RigidBody>();
  body.SetVelocity({1, 0, 0});
  w.Step();
  ball.GetTransform().SetPosition({5, 5, 5});
  w.Step();
  EXPECT_NEAR(ball.GetTransform().Position().x, 5.0f + 1.0f * kStep, 1e-5f);
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 5.0f);
  EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST(RigidBodies, KinematicMovePositionAppliesAtTheNextStepAndPushes) {
  TestWorld w;
  w.physics.SetGravity({0, 0, 0});
  SceneObject& pusher = w.AddBox("Pusher", {0, 0, 0});
  RigidBody& kinematic = *pusher.GetComponent<RigidBody>();
  kinematic.SetKinematic(true);
  SceneObject& ball = w.AddSphere("Ball", {1.2f, 0, 0}, 0.5f);
  w.Step();
  for (int i = 1; i <= 25; ++i) {
    kinematic.MovePosition({0.04f * static_cast<float>(i), 0, 0});
    EXPECT_FLOAT_EQ(pusher.GetTransform().Position().x, 0.04f * static_cast<float>(i - 1));
    w.Step();
    EXPECT_FLOAT_EQ(pusher.GetTransform().Position().x, 0.04f * static_cast<float>(i));
  }
  // The kinematic moved 1 unit at 2 units/s; the ball was shoved ahead of it.
  EXPECT_GT(ball.GetTransform().Position().x, 1.9f);
  EXPECT_GT(ball.GetComponent<RigidBody>()->Velocity().x, 1.0f);
}

TEST(RigidBodies, DestroyedBodyLeavesItsColliderStatic) {
  TestWorld w;
  SceneObject& box = w.AddBox("Box", {0, 5, 0});
  w.Step();
  w.scene.Destroy(*box.GetComponent<RigidBody>());
  w.Step();
  const float y = box.GetTransform().Position().y;
  w.Step(20);
  EXPECT_FLOAT_EQ(box.GetTransform().Position().y, y);
  RaycastHit hit;
  ASSERT_TRUE(w.physics.Raycast({{0, 20, 0}, {0, -1, 0}}, 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider, box.GetComponent<Collider>());
  EXPECT_EQ(hit.rigidBody, nullptr);
}

/// Two identical worlds, run the same way, end bit for bit alike.
std::vector<glm::vec3> RunPile() {
  TestWorld w;
  w.CreateFloor();
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 12; ++i) {
    const float x = 0.3f * static_cast<float>(i % 3);
    SceneObject& o = i % 2 ? w.AddSphere("S", {x, 1.0f + 1.1f * static_cast<float>(i), 0.1f * static_cast<float>(i)}, 0.4f)
                           : w.AddBox("B", {x, 1.0f + 1.1f * static_cast<float>(i), 0}, glm::vec3(0.8f));
    o.GetTransform().SetEulerAngles({10.0f * static_cast<float>(i), 5.0f, 0});
    objects.push_back(&o);
  }
  // A jointed chain falling across the pile.
  RigidBody* previous = nullptr;
  for (int i = 0; i < 4; ++i) {
    SceneObject& link = w.AddBox("Link", {-1.0f + 0.5f * static_cast<float>(i), 6, 1}, {0.5f, 0.2f, 0.2f});
    if (previous) {
      auto& joint = link.AddComponent<RagdollJoint>();
      joint.SetAnchor({-0.25f, 0, 0});
      joint.SetConnectedBody(previous);
    }
    previous = link.GetComponent<RigidBody>();
    objects.push_back(&link);
  }
  w.Step(300);
  std::vector<glm::vec3> out;
  for (SceneObject* o : objects) {
    out.push_back(o->GetTransform().Position());
    out.push_back(o->GetTransform().EulerAngles());
  }
  return out;
}

TEST(RigidBodies, SameContentAndStepsGiveBitIdenticalResults) {
  const std::vector<glm::vec3> first = RunPile();
  const std::vector<glm::vec3> second = RunPile();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec3)), 0);
  // And the scene really moved (not a frozen one that trivially matches):
  // the top of the pile (started at 13.1) and the chain (at 6) came down.
  EXPECT_LT(first[2 * 11].y, 10.0f);
  EXPECT_LT(first[first.size() - 2].y, 3.0f);
}

}  // namespace
}  // namespace physics_test
