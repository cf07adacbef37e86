/*
 * Checks how Assist builds its list of body parts and turns that list into joints that pin a
 * character in place. PinnedCharacter loads the sleeper template under a level root; a test then
 * fills the part list, calls UpdateList or CreateJoint, and inspects the result. Pins are found by
 * name among the level's direct children, so the tests depend on where CreateJoint puts them and
 * what it calls them. Settings are written before CreateJoint runs, and the last test goes on to
 * simulate, pulling the head upward to see which pins give way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CharacterTestWorld.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "game/character/Assist.h"
#include "game/character/PoseHandler.h"

namespace game {
namespace {

using testing::CharacterWorld;
using JointType = Assist::JointType;

/// A level root holding the real character, so pins land inside the level.
struct PinnedCharacter {
  PinnedCharacter() {
    world.Floor();
    level = &world.LoadJson(R"({ "name": "Level", "children": [ { "template": "templates/sleeper.json" } ] })");
    character = &level->GetTransform().Find("Character")->GetSceneObject();
    assist = character->GetComponent<Assist>();
    handler = character->GetComponent<PoseHandler>();
  }
  // Looks the bone up through the PoseHandler, so the name must be one it knows; the same lookup
  // serves later to check which body a pin holds.
  Assist::BodyPart Part(const char* bone, JointType type) const {
    Assist::BodyPart part;
    part.name = bone;
    part.partObject = handler->Joint(bone);
    part.jointType = type;
    return part;
  }
  // Collects the pins in child order, which the mixed-list test relies on to match them with the
  // list entries.
  std::vector<engine::SceneObject*> Pins() const {
    std::vector<engine::SceneObject*> pins;
    for (engine::Transform* child : level->GetTransform().Children()) {
      if (child->GetSceneObject().Name() == "Joint Object") pins.push_back(&child->GetSceneObject());
    }
    return pins;
  }

  // The raw pointers below refer to objects in this world's scene, so they are good only as long
  // as the rig exists.
  CharacterWorld world;
  engine::SceneObject* level = nullptr;
  engine::SceneObject* character = nullptr;
  Assist* assist = nullptr;
  PoseHandler* handler = nullptr;
};

TEST(Assist, ListBuilderGivesEveryJointTheSameType) {
  struct Case {
    bool spring;
    bool fixed;
    JointType expected;
  };
  // All four flag combinations: a single flag selects its own joint type, while both together
  // cancel out to None, just like neither.
  for (const Case& c : {Case{false, false, JointType::None}, Case{false, true, JointType::FixedJoint},
                        Case{true, false, JointType::SpringJoint}, Case{true, true, JointType::None}}) {
    SCOPED_TRACE(::testing::Message() << "spring " << c.spring << " fixed " << c.fixed);
    PinnedCharacter rig;
    rig.assist->bodyParts = {rig.Part("Head", JointType::SpringJoint)};  // emptied first
    rig.assist->springJoint = c.spring;
    rig.assist->fixedJoint = c.fixed;
    rig.assist->UpdateList();
    const auto joints = rig.character->GetComponentsInChildren<engine::RagdollJoint>();
    // One entry per ragdoll joint. The Head entry put in beforehand would make the list one too
    // long if UpdateList appended instead of starting afresh.
    ASSERT_EQ(rig.assist->bodyParts.size(), joints.size());
    ASSERT_EQ(rig.assist->CharacterJoints().size(), joints.size());
    for (size_t i = 0; i < joints.size(); ++i) {
      EXPECT_EQ(rig.assist->bodyParts[i].partObject.Get(), &joints[i]->GetSceneObject());
      EXPECT_EQ(rig.assist->bodyParts[i].name, joints[i]->GetSceneObject().Name());
      EXPECT_EQ(rig.assist->bodyParts[i].jointType, c.expected);
    }
  }
}

TEST(Assist, MixedListIsHonouredEntryByEntry) {
  PinnedCharacter rig;
  rig.assist->fixedBreakForce = 123.0f;
  rig.assist->springBreakForce = 45.0f;
  rig.assist->spring = 300.0f;
  rig.assist->damper = 7.0f;
  // The None entry stands in the middle to show that it is skipped without ending the walk: Head
  // becomes pin 0 and Hand becomes pin 1.
  rig.assist->bodyParts = {rig.Part("Head", JointType::FixedJoint), rig.Part("Hips", JointType::None),
                           rig.Part("Hand", JointType::SpringJoint)};
  rig.assist->CreateJoint();
  rig.assist->CreateJoint();  // once only

  const auto pins = rig.Pins();
  ASSERT_EQ(pins.size(), 2u);  // the None entry makes no pin object at all
  auto* fixed = pins[0]->GetComponent<engine::FixedJoint>();
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->ConnectedBody(), rig.handler->Joint("Head")->GetComponent<engine::RigidBody>());
  EXPECT_EQ(fixed->BreakForce(), 123.0f);
  auto* spring = pins[1]->GetComponent<engine::SpringJoint>();
  ASSERT_NE(spring, nullptr);
  // The character has two bones named Hand. Part and this check use the same lookup, so both mean
  // the same one.
  EXPECT_EQ(spring->ConnectedBody(), rig.handler->Joint("Hand")->GetComponent<engine::RigidBody>());
  EXPECT_EQ(spring->BreakForce(), 45.0f);
  EXPECT_EQ(spring->Spring(), 300.0f);
  EXPECT_EQ(spring->Damper(), 7.0f);
}

TEST(Assist, PinIsAFrozenUnrotatedKinematicBodyBesideTheCharacter) {
  PinnedCharacter rig;
  rig.assist->bodyParts = {rig.Part("Head", JointType::FixedJoint)};
  rig.assist->CreateJoint();
  const auto pins = rig.Pins();
  ASSERT_EQ(pins.size(), 1u);
  engine::SceneObject& pin = *pins[0];
  // The pin is a sibling of the character, not a child, so moving the character's root does not
  // carry it along.
  EXPECT_EQ(pin.GetTransform().Parent(), rig.character->GetTransform().Parent());
  auto* body = pin.GetComponent<engine::RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  EXPECT_EQ(body->Constraints(), engine::RigidBodyConstraints::FreezeAll);
  EXPECT_NEAR(glm::distance(pin.GetTransform().Position(), rig.handler->Joint("Head")->GetTransform().Position()),
              0.0f, 1e-5f);
  // A quaternion and its negative describe the same rotation, so no rotation shows as w near 1 or
  // near -1.
  EXPECT_NEAR(std::abs(pin.GetTransform().Rotation().w), 1.0f, 1e-6f);
  // This test never sets the break force, so this checks the default: a fixed pin does not break
  // unless told to.
  EXPECT_TRUE(std::isinf(rig.assist->fixedBreakForce));
}

// The mesh object has no rigid body of its own, though its parent Hips does. The joint must end up
// with no connected body and not borrow the parent's.
TEST(Assist, PartWithoutBodyIsHeldToTheWorld) {
  PinnedCharacter rig;
  Assist::BodyPart part;
  part.partObject = &rig.character->GetTransform().Find("Hips/Mesh")->GetSceneObject();
  part.jointType = JointType::FixedJoint;
  rig.assist->bodyParts = {part};
  rig.assist->CreateJoint();
  const auto pins = rig.Pins();
  ASSERT_EQ(pins.size(), 1u);
  EXPECT_EQ(pins[0]->GetComponent<engine::FixedJoint>()->ConnectedBody(), nullptr);
}

/// Pulls `bone` with a stiff spring from a kinematic anchor 1.5 units above it.
engine::SpringJoint& Pull(CharacterWorld& world, engine::SceneObject& bone, float spring) {
  engine::SceneObject& anchor = world.scene.CreateObject("Puller");
  anchor.GetTransform().SetPosition(bone.GetTransform().Position() + glm::vec3(0, 1.5f, 0));
  anchor.AddComponent<engine::RigidBody>().SetKinematic(true);
  auto& joint = anchor.AddComponent<engine::SpringJoint>();
  joint.SetSpring(spring);
  joint.SetDamper(2.0f);
  // With no slack allowed, the spring pulls at any separation: at the starting 1.5 units a spring
  // of 40 gives 40 × 1.5 = 60 N.
  joint.SetMaxDistance(0.0f);
  // Pull the bone's centre, not the point that happened to sit at the anchor.
  joint.SetAutoConfigureConnectedAnchor(false);
  joint.SetConnectedAnchor(glm::vec3(0.0f));
  joint.SetConnectedBody(bone.GetComponent<engine::RigidBody>());
  return joint;
}

TEST(Assist, PinsHoldOrBreakByTheirBreakForce) {
  struct Case {
    const char* name;
    JointType type;
    float breakForce;
    bool breaks;
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case& c : {Case{"fixed, infinite", JointType::FixedJoint, inf, false},
                        Case{"spring, infinite", JointType::SpringJoint, inf, false},
                        Case{"spring, weak", JointType::SpringJoint, 15.0f, true},
                        Case{"spring, strong", JointType::SpringJoint, 2000.0f, false}}) {
    SCOPED_TRACE(c.name);
    PinnedCharacter rig;
    // Both limits get the case's value, so one setup serves either joint type; the limit of the
    // type not used has no effect.
    rig.assist->fixedBreakForce = c.breakForce;
    rig.assist->springBreakForce = c.breakForce;
    rig.assist->spring = 400.0f;
    rig.assist->damper = 10.0f;
    rig.assist->bodyParts = {rig.Part("Head", c.type)};
    rig.assist->CreateJoint();
    // One frame runs before the start position is read, so movement is measured from a running
    // simulation.
    rig.world.Frame();
    engine::SceneObject& head = *rig.handler->Joint("Head");
    const glm::vec3 start = head.GetTransform().Position();
    // About 60 N upward, held for 2 s: far past the weak pin, inside the strong one.
    Pull(rig.world, head, 40.0f);
    rig.world.RunFor(2.0f);
    const auto pins = rig.Pins();
    ASSERT_EQ(pins.size(), 1u);  // the pin object stays either way
    // Looks for the common Joint base, so one check covers fixed and spring pins. A pin that broke
    // has lost its joint component but keeps its object.
    const bool hasJoint = pins[0]->GetComponent<engine::Joint>() != nullptr;
    EXPECT_EQ(hasJoint, !c.breaks);
    const float moved = glm::distance(head.GetTransform().Position(), start);
    if (c.breaks) {
      // Once free, the head can follow the puller, which sits 1.5 units above where it started.
      EXPECT_GT(moved, 0.5f);
    } else if (c.type == JointType::FixedJoint) {
      EXPECT_LT(moved, 0.05f);
    } else {
      // A spring pin stretches even when it holds. Leaving aside weight and the other bones, 400x
      // = 40(1.5 - x) balances at x of about 0.14, a load of about 55 N. That is below 0.3 units
      // and 2000 N, but well over the weak pin's 15 N, which is reached at 15 / 400 = 0.0375
      // units.
      EXPECT_LT(moved, 0.3f);
    }
  }
}

}  // namespace
}  // namespace game
