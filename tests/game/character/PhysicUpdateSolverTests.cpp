#include <gtest/gtest.h>

#include "CharacterTestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/PhysicUpdateSolver.h"

namespace game {
namespace {

using testing::CharacterWorld;

/// A 1 m crate resting on the floor, with or without a PhysicUpdateSolver, and balls.
struct Crate {
  explicit Crate(bool withSolver = true) {
    world.Floor();
    engine::SceneObject& crate = world.scene.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 0.5f, 0});
    body = &crate.AddComponent<engine::RigidBody>();
    body->SetMass(5.0f);
    collider = &crate.AddComponent<engine::BoxCollider>();
    if (withSolver) solver = &crate.AddComponent<PhysicUpdateSolver>();
  }
  engine::RigidBody& Ball(glm::vec3 position, glm::vec3 velocity = glm::vec3(0.0f)) {
    engine::SceneObject& ball = world.scene.CreateObject("Ball");
    ball.GetTransform().SetPosition(position);
    auto& rb = ball.AddComponent<engine::RigidBody>();
    rb.SetMass(0.2f);
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    rb.SetVelocity(velocity);
    return rb;
  }

  CharacterWorld world;
  engine::RigidBody* body = nullptr;
  engine::BoxCollider* collider = nullptr;
  PhysicUpdateSolver* solver = nullptr;
};

TEST(PhysicUpdateSolver, KinematicTriggerForATenthOfASecondThenSolid) {
  Crate crate;
  crate.world.Frame();
  EXPECT_EQ(crate.solver->Body(), crate.body);
  EXPECT_EQ(crate.solver->OwnCollider(), crate.collider);
  EXPECT_TRUE(crate.body->IsKinematic());
  EXPECT_TRUE(crate.collider->IsTrigger());
  // Frames start at game time 0: the release comes in the first frame at 0.1 s or later.
  crate.world.Frames(5);
  EXPECT_TRUE(crate.body->IsKinematic());
  crate.world.Frames(2);
  EXPECT_FALSE(crate.body->IsKinematic());
  EXPECT_FALSE(crate.collider->IsTrigger());
}

TEST(PhysicUpdateSolver, OthersPassThroughDuringTheFirstTenthOfASecond) {
  struct Case {
    const char* name;
    bool withSolver;
    bool passes;
  };
  for (const Case& c : {Case{"with solver", true, true}, Case{"without", false, false}}) {
    SCOPED_TRACE(c.name);
    Crate crate(c.withSolver);
    // 30 units/s across the crate at mid height: 0.6 units per physics step,
    // so it is inside the crate at some step either way.
    engine::RigidBody& ball = crate.Ball({-1.0f, 0.5f, 0}, {30.0f, 0, 0});
    crate.world.Frames(5);
    EXPECT_EQ(ball.GetTransform().Position().x > 0.6f, c.passes) << ball.GetTransform().Position().x;
  }
}

TEST(PhysicUpdateSolver, CollidesNormallyAfterTheRelease) {
  Crate crate;
  crate.world.RunFor(0.3f);
  ASSERT_FALSE(crate.body->IsKinematic());
  engine::RigidBody& ball = crate.Ball({0.2f, 1.6f, 0.2f});
  crate.world.RunFor(1.5f);
  // Resting on the crate's top face (y = 1) rather than falling through it.
  EXPECT_NEAR(ball.GetTransform().Position().y, 1.1f, 0.03f);
}

}  // namespace
}  // namespace game
