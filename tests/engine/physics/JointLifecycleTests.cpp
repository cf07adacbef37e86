#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Behaviour.h"

namespace physics_test {
namespace {

TEST(JointLifecycle, RegrabMovesTheAnchorWithoutAKick) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& first = w.AddBox("First", {0, 0.5f, 0});
  SceneObject& second = w.AddBox("Second", {5, 0.5f, 0});
  SceneObject& anchor = w.scene.CreateObject("Rigidbody dragger-1");
  anchor.GetTransform().SetPosition({0, 1.0f, 0});
  anchor.AddComponent<RigidBody>().SetKinematic(true);
  auto& spring = anchor.AddComponent<SpringJoint>();
  spring.SetSpring(50);
  spring.SetDamper(5);
  spring.SetMaxDistance(0.2f);
  spring.SetConnectedBody(first.GetComponent<RigidBody>());
  w.StepSeconds(1.0f);
  EXPECT_EQ(w.scene.FindObjectOfType<SpringJoint>(), &spring);

  // The next touch: the anchor jumps 5 units to the other box's top face.
  anchor.GetTransform().SetPosition({5, 1.0f, 0});
  spring.SetConnectedBody(second.GetComponent<RigidBody>());
  w.Step();
  EXPECT_NEAR(glm::distance(spring.ConnectedAnchor(), glm::vec3(0, 0.5f, 0)), 0.0f, 0.01f);
  // A teleported anchor has no speed: the damper gives no jolt.
  EXPECT_LT(glm::length(second.GetComponent<RigidBody>()->Velocity()), 0.05f);
  EXPECT_LT(glm::length(spring.CurrentForce()), 1.0f);
  // The first box is free again and settles.
  w.StepSeconds(2.0f);
  EXPECT_NEAR(first.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST(JointLifecycle, DestroyedJointFreesTheBody) {
  TestWorld w;
  SceneObject& box = w.AddBox("Box", {0, 3, 0});
  auto& joint = box.AddComponent<FixedJoint>();
  w.StepSeconds(0.5f);
  EXPECT_NEAR(box.GetTransform().Position().y, 3.0f, 0.01f);
  w.scene.Destroy(joint);
  w.StepSeconds(0.5f);
  EXPECT_LT(box.GetTransform().Position().y, 2.0f);
}

TEST(JointLifecycle, DestroyedConnectedBodyLeavesTheJointHeldToTheWorld) {
  TestWorld w;
  SceneObject& pin = w.AddBox("Pin", {0, 5, 0}, glm::vec3(0.2f));
  pin.GetComponent<RigidBody>()->SetKinematic(true);
  SceneObject& part = w.AddBox("Part", {0, 4, 0}, glm::vec3(0.2f));
  auto& joint = part.AddComponent<FixedJoint>();
  joint.SetConnectedBody(pin.GetComponent<RigidBody>());
  w.StepSeconds(0.5f);
  w.scene.Destroy(pin);
  w.StepSeconds(1.0f);
  EXPECT_EQ(joint.ConnectedBody(), nullptr);
  EXPECT_NEAR(part.GetTransform().Position().y, 4.0f, 0.01f);
}

/// Kinematic and a trigger for the first 0.1 s, then a normal solid body.
class Release final : public Behaviour {
  RAGNAP_COMPONENT(Release)

 public:
  void Start() override {
    GetSceneObject().GetComponent<RigidBody>()->SetKinematic(true);
    GetSceneObject().GetComponent<Collider>()->SetTrigger(true);
    CallLater(0.1f, &Release::Done);
  }
  void Done() {
    GetSceneObject().GetComponent<RigidBody>()->SetKinematic(false);
    GetSceneObject().GetComponent<Collider>()->SetTrigger(false);
  }
};

// A pin (kinematic, frozen) fixed to a bone that is itself kinematic for its
// first 0.1 s: two immovable ends must neither explode nor let go.
TEST(JointLifecycle, PinOnABoneThatStartsKinematicHoldsIt) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& bone = w.AddBox("Bone", {0, 2, 0}, glm::vec3(0.3f));
  bone.AddComponent<Release>();
  SceneObject& pin = w.scene.CreateObject("Joint Object");
  pin.GetTransform().SetPosition({0, 2, 0});
  auto& pinBody = pin.AddComponent<RigidBody>();
  pinBody.SetKinematic(true);
  pinBody.SetUseGravity(false);
  pinBody.SetConstraints(RigidBodyConstraints::FreezeAll);
  pin.AddComponent<FixedJoint>().SetConnectedBody(bone.GetComponent<RigidBody>());
  w.StepSeconds(1.0f);
  EXPECT_FALSE(bone.GetComponent<RigidBody>()->IsKinematic());
  EXPECT_NEAR(glm::distance(bone.GetTransform().Position(), glm::vec3(0, 2, 0)), 0.0f, 0.01f);
  EXPECT_NE(pin.GetComponent<FixedJoint>(), nullptr);
}

TEST(JointLifecycle, RagdollJointConnectedAtRunTimeHangsFromTheHand) {
  TestWorld w;
  SceneObject& hand = w.AddBox("Hand", {0, 3, 0}, glm::vec3(0.2f));
  RigidBody& handBody = *hand.GetComponent<RigidBody>();
  handBody.SetKinematic(true);
  SceneObject& cloth = w.AddBox("Underwear", {3, 0.1f, 0}, {0.4f, 0.2f, 0.4f}, 0.3f);
  w.CreateFloor();
  auto& joint = cloth.AddComponent<RagdollJoint>();
  w.StepSeconds(0.5f);
  // Grab: put the item at the hand's marker and link it.
  cloth.GetTransform().SetPosition({0, 2.7f, 0});
  joint.SetAnchor({0, 0.3f, 0});
  joint.SetConnectedBody(&handBody);
  for (int i = 1; i <= 50; ++i) {
    hand.GetComponent<RigidBody>()->MovePosition({0.04f * static_cast<float>(i), 3, 0});
    w.Step();
  }
  w.StepSeconds(1.0f);
  // It came along, hanging under the hand.
  const glm::vec3 top = cloth.GetTransform().TransformPoint({0, 0.3f, 0});
  EXPECT_NEAR(glm::distance(top, glm::vec3(2, 3, 0)), 0.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test
