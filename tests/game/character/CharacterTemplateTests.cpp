/*
 * Checks the shipped sleeper templates as they come out of loading: the ragdoll's structure,
 * whether it rests where it was placed, and the bubble panel above the character. Each test loads
 * into a fresh CharacterWorld and reads components straight from the result. The structure and
 * bubble tests run over both the plain and the bar variant, while the rest test simulates the
 * plain one on a floor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CharacterTestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Slider.h"
#include "game/character/Assist.h"
#include "game/character/Emoji.h"
#include "game/character/PoseDataCreator.h"
#include "game/character/PoseHandler.h"

namespace game {
namespace {

using testing::CharacterWorld;

// Finds the nearest ancestor with a rigid body, passing over objects without one. The search
// starts at the parent, so a bone never finds itself; null means nothing above has a body.
engine::RigidBody* BodyAbove(const engine::SceneObject& bone) {
  for (engine::Transform* t = bone.GetTransform().Parent(); t; t = t->Parent()) {
    if (auto* body = t->GetSceneObject().GetComponent<engine::RigidBody>()) return body;
  }
  return nullptr;
}

TEST(CharacterTemplate, EveryBoneIsATaggedJointedBodyThatRenders) {
  for (const char* file : {"templates/sleeper.json", "templates/sleeper_bar.json"}) {
    SCOPED_TRACE(file);
    CharacterWorld world;
    engine::SceneObject& character = world.Load(file);
    const auto bones = character.GetComponentsInChildren<engine::RigidBody>();
    ASSERT_EQ(bones.size(), 15u);  // hips, spine, head, 2 × (upper arm, forearm, hand, thigh, shin, foot)
    int heads = 0;
    int hands = 0;
    for (engine::RigidBody* body : bones) {
      const engine::SceneObject& bone = body->GetSceneObject();
      SCOPED_TRACE(bone.Name());
      EXPECT_TRUE(bone.CompareTag("Bone"));
      EXPECT_FALSE(body->IsKinematic());
      EXPECT_GT(body->Mass(), 0.0f);
      EXPECT_NE(bone.GetComponent<engine::Collider>(), nullptr);
      EXPECT_NE(bone.GetComponentInChildren<engine::MeshRenderer>(), nullptr);
      // A match adds 1. Left and right hands share the name Hand, which is why two are expected
      // below.
      heads += bone.Name() == "Head";
      hands += bone.Name() == "Hand";
      auto* joint = bone.GetComponent<engine::RagdollJoint>();
      if (bone.Name() == "Hips") {
        EXPECT_EQ(joint, nullptr);  // the root of the ragdoll hangs on nothing
      } else {
        ASSERT_NE(joint, nullptr);
        // Joints must follow the hierarchy: each bone hangs on the closest body above it, not on
        // some other bone.
        EXPECT_EQ(joint->ConnectedBody(), BodyAbove(bone));
        EXPECT_LE(joint->HighTwistLimit() - joint->LowTwistLimit(), 180.0f);
        // The middle swing axis must stay short of 90 degrees to stay well defined.
        EXPECT_LT(joint->Swing1Limit(), 90.0f);
      }
    }
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(hands, 2);
    EXPECT_NE(character.GetComponent<PoseHandler>(), nullptr);
    EXPECT_NE(character.GetComponent<Assist>(), nullptr);
    EXPECT_NE(character.GetComponent<Emoji>(), nullptr);
    auto* creator = character.GetComponent<PoseDataCreator>();
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->character.Get(), &character.GetTransform());
    // Compares the pointers in order, so the creator must list the same bodies in the same
    // sequence as the hierarchy search.
    EXPECT_EQ(creator->Rigidbodies(), bones);
  }
}

TEST(CharacterTemplate, LiesStillWhereItIsPlaced) {
  CharacterWorld world;
  world.Floor();
  engine::SceneObject& character = world.Load("templates/sleeper.json");
  const auto bones = character.GetComponentsInChildren<engine::RigidBody>();
  // Start positions share their index with bones, so both must keep the same order.
  std::vector<glm::vec3> start;
  for (auto* b : bones) start.push_back(b->GetTransform().Position());
  world.RunFor(3.0f);
  for (size_t i = 0; i < bones.size(); ++i) {
    SCOPED_TRACE(bones[i]->GetSceneObject().Name());
    EXPECT_TRUE(bones[i]->IsSleeping());
    // Each bone's back was placed on the floor: it settles by millimetres.
    EXPECT_LT(glm::distance(bones[i]->GetTransform().Position(), start[i]), 0.01f);
    // The distance check alone would accept a bone that sank by up to 0.01, so the height is
    // checked as well.
    EXPECT_GT(bones[i]->GetTransform().Position().y, 0.0f);
  }
}

TEST(CharacterTemplate, BubbleIsAWorldPanelFacingTheCamera) {
  struct Case {
    const char* file;
    bool bar;
  };
  for (const Case& c : {Case{"templates/sleeper.json", false}, Case{"templates/sleeper_bar.json", true}}) {
    SCOPED_TRACE(c.file);
    CharacterWorld world;
    engine::SceneObject& character = world.Load(c.file);
    Emoji& emoji = *character.GetComponent<Emoji>();
    // Stops here if the reference is unset, because the next line dereferences it.
    ASSERT_TRUE(emoji.canvasGroup);
    engine::SceneObject& bubble = emoji.canvasGroup->GetSceneObject();
    ASSERT_NE(bubble.GetComponent<engine::Canvas>(), nullptr);
    EXPECT_TRUE(bubble.GetComponent<engine::Canvas>()->IsWorldSpace());
    EXPECT_NE(bubble.GetComponent<engine::LookAtConstraint>(), nullptr);
    // The panel must let pointer presses through to whatever lies behind it.
    EXPECT_FALSE(bubble.GetComponent<engine::FadeGroup>()->BlocksRaycasts());
    EXPECT_TRUE(emoji.sad && emoji.sleep && emoji.sadController && emoji.sleepController);
    // Guards against both references being wired to the same object, which the check above would
    // accept.
    EXPECT_NE(emoji.sad.Get(), emoji.sleep.Get());
    // The slider must be set in the bar variant and unset in the plain one, so a stray slider
    // fails too.
    EXPECT_EQ(static_cast<bool>(emoji.slider), c.bar);
    if (c.bar) {
      EXPECT_NE(emoji.slider->GetComponent<engine::Slider>(), nullptr);
    }
    // The icon animator is asked for only after a frame has run.
    world.Frame();
    ASSERT_NE(emoji.IconAnimator(), nullptr);
  }
}

}  // namespace
}  // namespace game
