#include <gtest/gtest.h>

#include "TestWorld.h"

namespace physics_test {
namespace {

// An item with a trigger collider and no body of its own snaps into a hand:
// it becomes the hand's child, its collider becomes part of the hand's body,
// and from then on it follows the hand and reports its trigger events.
TEST(Hierarchy, SnappedChildColliderFollowsItsNewParentBody) {
  TestWorld w;
  w.physics.SetGravity({0, 0, 0});
  SceneObject& hand = w.AddBox("Hand", {0, 2, 0}, glm::vec3(0.2f));
  RigidBody& handBody = *hand.GetComponent<RigidBody>();
  SceneObject& item = w.scene.CreateObject("Key");
  item.GetTransform().SetPosition({5, 2, 0});
  auto& itemCollider = item.AddComponent<SphereCollider>();
  itemCollider.SetRadius(0.1f);
  itemCollider.SetTrigger(true);
  auto& itemLog = item.AddComponent<EventLog>();
  SceneObject& goal = w.AddStaticBox("Handcuff", {3, 2.3f, 0}, glm::vec3(0.5f), true);
  w.Step();
  EXPECT_EQ(itemCollider.AttachedRigidBody(), nullptr);

  item.GetTransform().SetParent(&hand.GetTransform(), false);
  item.GetTransform().SetLocalPosition({0, 0.3f, 0});
  EXPECT_EQ(itemCollider.AttachedRigidBody(), &handBody);
  handBody.SetVelocity({2, 0, 0});
  w.StepSeconds(1.0f);

  const glm::vec3 handAt = hand.GetTransform().Position();
  EXPECT_NEAR(handAt.x, 2.0f, 0.01f);
  EXPECT_NEAR(item.GetTransform().Position().x, handAt.x, 1e-5f);
  // The physics has it there too, as part of the hand's body.
  RaycastHit hit;
  ASSERT_TRUE(w.physics.Raycast({handAt + glm::vec3(0, 5, 0), {0, -1, 0}}, 100.0f, kAllLayers, hit));
  EXPECT_EQ(hit.collider, &itemCollider);
  EXPECT_EQ(hit.rigidBody, &handBody);
  // It passed through the goal on the way, carried by the hand.
  w.StepSeconds(1.0f);
  EXPECT_EQ(itemLog.enters, 1);
  EXPECT_EQ(itemLog.entered[0], goal.GetComponent<Collider>());
  EXPECT_EQ(itemLog.exits, 1);
}

// An item that keeps a kinematic body of its own, put under a moving bone:
// the bone carries its transform, and the body is moved to it before each
// step, so its collider is where the hand holds it.
TEST(Hierarchy, SnappedKinematicBodyFollowsItsParent) {
  TestWorld w;
  w.physics.SetGravity({0, 0, 0});
  SceneObject& hand = w.AddBox("Hand", {0, 2, 0}, glm::vec3(0.2f));
  RigidBody& handBody = *hand.GetComponent<RigidBody>();
  SceneObject& item = w.AddSphere("Glass", {5, 2, 0}, 0.1f);
  RigidBody& itemBody = *item.GetComponent<RigidBody>();
  itemBody.SetKinematic(true);
  w.Step();
  item.GetTransform().SetParent(&hand.GetTransform(), false);
  item.GetTransform().SetLocalPosition({0, 0.4f, 0});
  handBody.SetVelocity({2, 0, 0});
  w.StepSeconds(1.0f);
  const glm::vec3 held = hand.GetTransform().Position() + glm::vec3(0, 0.4f, 0);
  EXPECT_NEAR(glm::distance(item.GetTransform().Position(), held), 0.0f, 1e-4f);
  EXPECT_EQ(item.GetComponent<Collider>()->AttachedRigidBody(), &itemBody);
  RaycastHit hit;
  ASSERT_TRUE(w.physics.Raycast({held + glm::vec3(0, 5, 0), {0, -1, 0}}, 100.0f, kAllLayers, hit));
  EXPECT_EQ(hit.rigidBody, &itemBody);
  EXPECT_NEAR(hit.point.y, held.y + 0.1f, 1e-3f);
}

TEST(Hierarchy, BonesNestedInTheTreeWriteBackParentsFirst) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& hips = w.AddBox("Hips", {0, 3, 0}, glm::vec3(0.4f));
  SceneObject& chest = w.AddBox("Chest", {0, 4, 0}, glm::vec3(0.4f), 1.0f, &hips.GetTransform());
  chest.GetTransform().SetPosition({2, 4, 0});
  w.StepSeconds(3.0f);
  // Both fell on their own to rest on the floor, wherever the parent went.
  EXPECT_NEAR(hips.GetTransform().Position().y, 0.2f, 0.02f);
  EXPECT_NEAR(chest.GetTransform().Position().y, 0.2f, 0.02f);
  EXPECT_NEAR(chest.GetTransform().Position().x, 2.0f, 0.02f);
}

TEST(Hierarchy, DeactivatedObjectLeavesTheWorld) {
  TestWorld w;
  SceneObject& wall = w.AddStaticBox("Wall", {0, 0, 5}, glm::vec3(1));
  RaycastHit hit;
  EXPECT_TRUE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100.0f, kAllLayers, hit));
  wall.SetActive(false);
  EXPECT_FALSE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100.0f, kAllLayers, hit));
  wall.SetActive(true);
  EXPECT_TRUE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100.0f, kAllLayers, hit));
}

}  // namespace
}  // namespace physics_test
