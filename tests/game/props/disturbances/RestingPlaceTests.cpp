#include <gtest/gtest.h>

#include "../PropsFixture.h"
#include "engine/physics/Collider.h"
#include "game/props/disturbances/Lovedoll.h"
#include "game/props/disturbances/LovedollBone.h"
#include "game/props/disturbances/Pillow.h"
#include "game/props/disturbances/ShadowHandler.h"

namespace game::testing {
namespace {

constexpr const char* kPillow = R"({ "name": "Pillow", "position": [1, 0.1, 1],
  "components": [ { "type": "BoxCollider", "isTrigger": true }, { "type": "Pillow" } ] })";

class RestingPlaceTest : public PropsFixture {
 protected:
  engine::Collider& Head() { return *Level("Character/Hips/Spine/Head")->GetComponent<engine::Collider>(); }
  void FingerDown() {
    Input().Press({60.0f, 300.0f});  // on nothing of the level
    Frame();
  }
  void FingerUp() {
    Input().Release({60.0f, 300.0f});
    Frame();
  }
};

TEST_F(RestingPlaceTest, TheHeadOnThePillowCountsWhenTheFingerLifts) {
  struct Case {
    const char* name;
    bool leaves;     // the head leaves before the release
    bool returns;    // ...and comes back before it
    bool completes;
    int watches;     // routines waiting for the release
  };
  const Case cases[] = {{"stays", false, false, true, 1},
                        {"leaves", true, false, false, 1},
                        {"leaves and returns", true, true, true, 2}};
  for (const Case& c : cases) {
    Reset();
    Boot();
    StartStage();
    auto& pillow = SpawnWith<Pillow>(kPillow);
    pillow.emoji = &Bubble();
    Frame();
    FingerDown();
    pillow.OnTriggerEnter(Head());
    if (c.leaves) pillow.OnTriggerExit(Head());
    if (c.returns) pillow.OnTriggerEnter(Head());
    Frames(20);
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(CompletedShown()) << "nothing while the finger is down";
    EXPECT_EQ(pillow.RunningRoutines(), c.watches);
    FingerUp();
    Frame();
    EXPECT_EQ(CompletedShown(), c.completes);
    EXPECT_EQ(Sleeping(), c.completes);
    EXPECT_EQ(pillow.RunningRoutines(), 0) << "every watch ends at the same release";
  }
}

TEST_F(RestingPlaceTest, OnlyAColliderNamedHeadCountsOnThePillow) {
  Boot();
  StartStage();
  auto& pillow = SpawnWith<Pillow>(kPillow);
  pillow.OnTriggerEnter(Toucher("Hand", "Bone"));
  EXPECT_FALSE(pillow.triggered);
  pillow.OnTriggerEnter(Toucher("Head", "Untagged"));
  EXPECT_TRUE(pillow.triggered) << "the name is all it asks";
  Frame();
  EXPECT_TRUE(CompletedShown()) << "with the finger up, at once";
}

TEST_F(RestingPlaceTest, TheShadeIgnoresTheHeadForHalfASecondAndForgetsIt) {
  Boot();
  StartStage();
  auto& shade = SpawnWith<ShadowHandler>(R"({ "name": "Shade", "position": [1, 0.1, 1],
    "components": [ { "type": "BoxCollider", "isTrigger": true }, { "type": "ShadowHandler" } ] })");
  shade.head = &Head().GetTransform();
  shade.emoji = &Bubble();
  Frame();
  shade.OnTriggerEnter(Head());
  Seconds(0.4f);
  EXPECT_FALSE(shade.ready);
  shade.OnTriggerEnter(Head());
  Seconds(0.2f);
  EXPECT_TRUE(shade.ready);
  EXPECT_FALSE(CompletedShown()) << "early entries are not remembered";
  shade.OnTriggerEnter(*Level("Character/Hips/Spine")->GetComponent<engine::Collider>());
  shade.OnTriggerEnter(Toucher("Head", "Bone"));
  Frame();
  EXPECT_FALSE(CompletedShown()) << "only the head bone itself counts";
  shade.OnTriggerEnter(Head());
  Frame();
  EXPECT_TRUE(CompletedShown());
  EXPECT_TRUE(Sleeping());
}

constexpr const char* kDoll = R"({ "name": "Doll", "position": [1, 0.1, 1],
  "components": [ { "type": "BoxCollider", "size": [0.4, 0.2, 1] },
                  { "type": "Lovedoll", "popParticle": "templates/props/pop.json", "hips": { "ref": "Hips" } } ],
  "children": [ { "name": "Hips", "position": [0, 0, -0.2] },
                { "name": "Arm", "components": [ { "type": "BoxCollider", "isTrigger": true },
                                                 { "type": "LovedollBone", "lovedoll": { "ref": "", "component": "Lovedoll" } } ] } ] })";

TEST_F(RestingPlaceTest, AKnifeDeflatesTheDollOnceInTwoSeconds) {
  Boot();
  StartStage();
  engine::SceneObject& doll = Spawn(kDoll);
  auto& bone = *doll.GetComponentInChildren<LovedollBone>();
  Frame();
  ASSERT_TRUE(doll.GetComponent<Lovedoll>()->ready);
  bone.OnTriggerEnter(Toucher("Knife", "Untagged"));
  EXPECT_EQ(bone.RunningRoutines(), 0) << "\"Knife\" is not \"knife\"";
  bone.OnTriggerEnter(Toucher("knife", "Untagged"));
  bone.OnTriggerEnter(Toucher("knife", "Untagged"));
  EXPECT_EQ(bone.RunningRoutines(), 1) << "a second cut does nothing";
  EXPECT_FALSE(doll.GetComponent<Lovedoll>()->ready);
  EXPECT_TRUE(doll.GetComponent<engine::BoxCollider>()->IsDestroyed()) << "its body collider goes";
  const engine::SceneObject* pop = runtime->Scene().Find("Pop");
  ASSERT_NE(pop, nullptr) << "the burst is left at the scene root";
  EXPECT_EQ(pop->GetTransform().Parent(), nullptr);
  EXPECT_NEAR(glm::length(pop->GetTransform().Position() - glm::vec3(1, 0.1f, 0.8f)), 0.0f, 1e-4f);
  const engine::Ref<engine::SceneObject> burst = runtime->Scene().Find("Pop");
  const engine::Ref<engine::SceneObject> alive = &doll;
  Seconds(1.9f);
  EXPECT_TRUE(alive);
  EXPECT_TRUE(burst) << "the burst plays on while the doll flattens";
  EXPECT_FALSE(CompletedShown());
  Seconds(0.2f);
  EXPECT_FALSE(alive) << "flat after two seconds, and removed";
  EXPECT_TRUE(CompletedShown());
  EXPECT_FALSE(burst) << "the root copy removes itself after two seconds, as the balloon's does";
  EXPECT_EQ(runtime->Scene().Find("Pop"), nullptr);
}

TEST_F(RestingPlaceTest, TheDollsBurstMayBeAnObjectOfTheLevelOrATemplate) {
  // The same doll, its burst named as an inactive "Pop" kept in the level or
  // as the stored template; both build cleanly (Spawn fails on any error).
  const char* kObjectDoll = R"({ "name": "Doll", "position": [1, 0.1, 1],
    "components": [ { "type": "BoxCollider", "size": [0.4, 0.2, 1] },
                    { "type": "Lovedoll", "popParticle": { "ref": "Pop" }, "hips": { "ref": "Hips" } } ],
    "children": [ { "name": "Hips", "position": [0, 0, -0.2] },
                  { "name": "Pop", "active": false, "components": [ { "type": "ParticleEffect" } ] },
                  { "name": "Arm", "components": [ { "type": "BoxCollider", "isTrigger": true },
                                                   { "type": "LovedollBone", "lovedoll": { "ref": "", "component": "Lovedoll" } } ] } ] })";
  for (const char* doll : {kObjectDoll, kDoll}) {
    const bool object = doll == kObjectDoll;
    SCOPED_TRACE(object ? "an object of the level" : "a template");
    Reset();
    Boot();
    StartStage();
    engine::SceneObject& made = Spawn(doll);
    Frame();
    made.GetComponentInChildren<LovedollBone>()->OnTriggerEnter(Toucher("knife", "Untagged"));
    const engine::Ref<engine::SceneObject> burst = runtime->Scene().Find("Pop");
    ASSERT_TRUE(burst) << "the burst is left at the scene root";
    EXPECT_TRUE(burst->ActiveInHierarchy());
    EXPECT_NEAR(glm::length(burst->GetTransform().Position() - glm::vec3(1, 0.1f, 0.8f)), 0.0f, 1e-4f);
    if (object) {
      EXPECT_FALSE(made.GetTransform().Find("Pop")->GetSceneObject().ActiveSelf()) << "the kept one stays off";
    }
    Seconds(2.1f);
    EXPECT_TRUE(CompletedShown()) << "deflated and won";
    EXPECT_FALSE(burst);
  }
}

}  // namespace
}  // namespace game::testing
