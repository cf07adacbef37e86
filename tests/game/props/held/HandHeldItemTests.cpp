#include <gtest/gtest.h>

#include <functional>

#include "../HeldItemFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"
#include "game/props/held/Bucket.h"
#include "game/props/held/Collar.h"
#include "game/props/held/Glass.h"
#include "game/props/held/Glasses.h"
#include "game/props/held/Handcuff.h"
#include "game/props/held/Key.h"
#include "game/props/held/Knife.h"
#include "game/props/held/Pizza.h"
#include "game/props/held/Snore.h"
#include "game/props/held/Tape.h"

namespace game::testing {
namespace {

class HandHeldItemTest : public HeldItemFixture {
 public:
  /// A drop template kept inactive in the level, as content keeps it.
  engine::Transform& DropTemplate() {
    engine::SceneObject& drop = Make("Water Drop", {0.0f, -30.0f, 0.0f});
    drop.AddComponent<engine::RigidBody>().SetMass(0.02f);
    drop.AddComponent<engine::SphereCollider>().SetRadius(0.02f);
    drop.SetActive(false);
    return drop.GetTransform();
  }
  /// Water drops poured so far (the inactive template left out).
  int Drops() { return CountNamed("Water Drop") - 1; }
  int DropsUnderLevel() {
    int n = 0;
    for (engine::Transform* child : LevelRoot().Children()) {
      n += child->GetSceneObject().Name() == "Water Drop" && child->GetSceneObject().ActiveSelf();
    }
    return n;
  }

  Bucket& MakeBucket(int drops) {
    Bucket& b = Make("Bucket", {1.0f, 0.3f, 1.0f}).AddComponent<Bucket>();
    b.rHand = &RightHand();
    b.lHand = &LeftHand();
    b.rHandReferancePoint = &Marker("Right Grip", {0.0f, 0.1f, 0.0f}, {});
    b.lHandReferancePoint = &Marker("Left Grip", {0.0f, 0.1f, 0.0f}, {});
    b.waterParticle = &DropTemplate();
    b.maxMarticleCount = drops;
    b.waterSpawnPoint = &Make("Spout", {0.5f, 1.0f, 0.5f}).GetTransform();
    b.spread = 0.2f;
    b.emoji = &Bubble();
    b.flame = &Make("Flame");
    b.smoke = &Make("Smoke");
    b.smoke->SetActive(false);
    return b;
  }
};

/// Every item, ready to be taken by the right hand, with its goal collider
/// and a goal collider whose name is only nearly right.
struct ItemCase {
  const char* name;
  std::function<engine::Behaviour&(HandHeldItemTest&)> make;
  const char* goalName;
  const char* goalTag;
  const char* nearMiss;
};

std::vector<ItemCase> Items() {
  auto grip = [](HandHeldItemTest& t) -> engine::Transform& { return t.Marker("Grip", {0, 0.05f, 0}, {0, 0, 90}); };
  return {
      {"Bucket",
       [](HandHeldItemTest& t) -> engine::Behaviour& { return t.MakeBucket(3); },
       "Campfire", "Fire", nullptr},
      {"Glass",
       [grip](HandHeldItemTest& t) -> engine::Behaviour& {
         Glass& g = t.Make("Glass", {1, 0.3f, 1}).AddComponent<Glass>();
         g.hand = &t.RightHand();
         g.referancePoint = &grip(t);
         g.emoji = &t.Bubble();
         return g;
       },
       "Head", nullptr, "head"},
      {"Key",
       [grip](HandHeldItemTest& t) -> engine::Behaviour& {
         Key& k = t.Make("Key", {1, 0.3f, 1}).AddComponent<Key>();
         k.hand = &t.RightHand();
         k.referancePoint = &grip(t);
         k.emoji = &t.Bubble();
         return k;
       },
       "Handcuff", nullptr, "handcuff"},
      {"Knife",
       [grip](HandHeldItemTest& t) -> engine::Behaviour& {
         Knife& k = t.Make("Knife", {1, 0.3f, 1}).AddComponent<Knife>();
         k.hand = &t.RightHand();
         k.referancePoint = &grip(t);
         k.emji = &t.Bubble();
         k.keepObject = true;
         return k;
       },
       "Baloon", nullptr, "Balloon"},
      {"Tape",
       [grip](HandHeldItemTest& t) -> engine::Behaviour& {
         Tape& k = t.Make("Tape", {1, 0.3f, 1}).AddComponent<Tape>();
         k.rHand = &t.RightHand();
         k.rHandReferancePoint = &grip(t);
         k.lHand = &t.LeftHand();
         k.lHandReferancePoint = &grip(t);
         k.emoji = &t.Bubble();
         k.particle = &t.Make("Draught");
         k.crossTape = &t.Make("Cross");
         return k;
       },
       "Hole", nullptr, "hole"},
  };
}

TEST_F(HandHeldItemTest, AGoalMetBeforeTheItemIsHeldDoesNothing) {
  for (const ItemCase& c : Items()) {
    SCOPED_TRACE(c.name);
    engine::Behaviour& item = c.make(*this);
    engine::Collider& goal = Goal(c.goalName, c.goalTag ? c.goalTag : "Untagged");
    item.OnTriggerEnter(goal);
    EXPECT_EQ(Completions(), 0);
    EXPECT_FALSE(Sleeping());
    EXPECT_EQ(item.GetTransform().Parent(), &LevelRoot());
  }
  EXPECT_EQ(Drops(), 0);
}

TEST_F(HandHeldItemTest, NamesMatchExactly) {
  for (const ItemCase& c : Items()) {
    if (!c.nearMiss) continue;
    SCOPED_TRACE(c.name);
    engine::Behaviour& item = c.make(*this);
    item.OnTriggerEnter(ColliderOf(RightHand()));
    item.OnTriggerEnter(Goal(c.nearMiss));
    EXPECT_EQ(Completions(), 0);
    EXPECT_FALSE(Sleeping());
  }
}

TEST_F(HandHeldItemTest, EachItemCompletesAtItsGoalOnceHeld) {
  for (const ItemCase& c : Items()) {
    Reset();
    Boot();
    StartStage();
    SCOPED_TRACE(c.name);
    engine::Behaviour& item = c.make(*this);
    item.OnTriggerEnter(ColliderOf(RightHand()));
    EXPECT_EQ(item.GetTransform().Parent(), &RightHand());
    item.OnTriggerEnter(Goal(c.goalName, c.goalTag ? c.goalTag : "Untagged"));
    EXPECT_EQ(Completions(), 1);
    EXPECT_TRUE(Sleeping());
  }
}

TEST_F(HandHeldItemTest, KeyAndGlassSnapBackOnEveryEntryOfTheHand) {
  struct Case {
    const char* name;
    bool snapsAgain;
  };
  const std::vector<Case> cases = {{"Glass", true}, {"Key", true}, {"Knife", false}, {"Tape", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto items = Items();
    const auto found = std::find_if(items.begin(), items.end(), [&](const ItemCase& i) { return i.name == std::string(c.name); });
    ASSERT_NE(found, items.end());
    engine::Behaviour& item = found->make(*this);
    item.OnTriggerEnter(ColliderOf(RightHand()));
    const glm::vec3 snapped = item.GetTransform().LocalPosition();
    item.GetTransform().SetLocalPosition(snapped + glm::vec3(0.2f, 0.0f, 0.0f));
    item.OnTriggerEnter(ColliderOf(RightHand()));
    ExpectNear(item.GetTransform().LocalPosition(), c.snapsAgain ? snapped : snapped + glm::vec3(0.2f, 0, 0));
  }
}

TEST_F(HandHeldItemTest, GlassesAndKnifeReportTheirPickUpOnce) {
  Glasses& glasses = Make("Glasses", {1, 0.3f, 1}).AddComponent<Glasses>();
  glasses.hand = &RightHand();
  glasses.head = &Head();
  glasses.handReferancePoint = &Marker("Grip", {}, {});
  glasses.headReferancePoint = &Marker("Nose", {0, 0.02f, 0.1f}, {0, 180, 0});
  glasses.emoji = &Bubble();
  glasses.OnTriggerEnter(ColliderOf(RightHand()));
  glasses.OnTriggerEnter(ColliderOf(RightHand()));
  EXPECT_EQ(CountAnalytics("item_grabbed", 1), 1);
  EXPECT_EQ(log.CountStartingWith("item grabbed! 1"), 1);
  ExpectNear(glasses.GetTransform().LossyScale(), glm::vec3(1.5f), 1e-3f);

  // On the head they sit at the marker's world pose, under the head.
  glasses.OnTriggerEnter(ColliderOf(Head()));
  EXPECT_EQ(glasses.GetTransform().Parent(), &Head());
  ExpectNear(glasses.GetTransform().Position(), glasses.headReferancePoint->Position());
  ExpectSameRotation(glasses.GetTransform().Rotation(), glasses.headReferancePoint->Rotation());
  EXPECT_EQ(Completions(), 1);
  // The hand no longer takes them off the head.
  glasses.OnTriggerEnter(ColliderOf(RightHand()));
  EXPECT_EQ(glasses.GetTransform().Parent(), &Head());

  Knife& knife = Make("Knife", {1, 0.3f, 1}).AddComponent<Knife>();
  knife.hand = &LeftHand();
  knife.referancePoint = &Marker("Knife Grip", {}, {});
  knife.OnTriggerEnter(ColliderOf(LeftHand()));
  knife.OnTriggerEnter(ColliderOf(LeftHand()));
  // The completion above moved the level index on: the event carries the new number.
  EXPECT_EQ(CountAnalytics("item_grabbed", 2), 1);
  EXPECT_TRUE(log.Contains("item grabbed! 2"));
}

TEST_F(HandHeldItemTest, BucketDarkensTheRoomAndPoursOnce) {
  Bucket& bucket = MakeBucket(5);
  Frame();  // Start
  EXPECT_EQ(World().GetRenderer()->ambientIntensity, 0.0f);
  EXPECT_FLOAT_EQ(Game().directionalLight->intensity, 0.12f);

  bucket.OnTriggerEnter(ColliderOf(LeftHand()));
  engine::Collider& fire = Goal("Campfire", "Fire");
  bucket.OnTriggerEnter(fire);
  bucket.OnTriggerEnter(fire);
  EXPECT_EQ(Drops(), 5) << "the bucket pours once";
  EXPECT_EQ(DropsUnderLevel(), 5) << "drops are kept inside the level instance";
  for (engine::Transform* child : LevelRoot().Children()) {
    if (child->GetSceneObject().Name() != "Water Drop" || !child->GetSceneObject().ActiveSelf()) continue;
    const glm::vec3 p = child->Position();
    EXPECT_LE(std::abs(p.x - 0.5f), 0.2f + 1e-5f);
    EXPECT_LE(std::abs(p.z - 0.5f), 0.2f + 1e-5f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
  }
  EXPECT_FALSE(bucket.flame->ActiveSelf());
  EXPECT_TRUE(bucket.smoke->ActiveSelf());
  EXPECT_EQ(Completions(), 1);
  EXPECT_TRUE(Sleeping());

  // The next level's preparation takes the drops away with the level and lights the room again.
  Game().RestartLevel();
  Frames(3);
  EXPECT_EQ(CountNamed("Water Drop"), 0);
  EXPECT_EQ(World().GetRenderer()->ambientIntensity, 1.0f);
  EXPECT_EQ(Game().directionalLight->intensity, 1.0f);
}

TEST_F(HandHeldItemTest, AnEmptyBucketStillPutsTheFireOut) {
  Bucket& bucket = MakeBucket(0);
  bucket.OnTriggerEnter(ColliderOf(RightHand()));
  bucket.OnTriggerEnter(Goal("Campfire", "Fire"));
  EXPECT_EQ(Drops(), 0);
  EXPECT_FALSE(bucket.flame->ActiveSelf());
  EXPECT_TRUE(bucket.smoke->ActiveSelf());
  EXPECT_EQ(Completions(), 1);
}

TEST_F(HandHeldItemTest, GlassPoursOnEveryHeadEntryWhileHeld) {
  Glass& glass = Make("Glass", {1, 0.3f, 1}).AddComponent<Glass>();
  glass.hand = &RightHand();
  glass.referancePoint = &Marker("Grip", {}, {});
  glass.waterParticle = &DropTemplate();
  glass.maxMarticleCount = 4;
  glass.waterSpawnPoint = &Make("Rim", {0, 1, 0}).GetTransform();
  glass.emoji = &Bubble();
  glass.OnTriggerEnter(ColliderOf(RightHand()));
  glass.OnTriggerEnter(ColliderOf(Head()));
  glass.OnTriggerEnter(ColliderOf(Head()));
  EXPECT_EQ(Drops(), 8);
  EXPECT_EQ(DropsUnderLevel(), 8);
  EXPECT_EQ(Completions(), 1) << "the UI keeps the first report";
}

TEST_F(HandHeldItemTest, KnifeBurstsTheBalloonAtTheSceneRootForTwoSeconds) {
  struct Case {
    bool keepObject;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    Reset();
    Boot();
    StartStage();
    SCOPED_TRACE(c.keepObject ? "kept" : "burst");
    Knife& knife = Make("Knife", {1, 0.3f, 1}).AddComponent<Knife>();
    knife.hand = &RightHand();
    knife.referancePoint = &Marker("Grip", {}, {});
    knife.emji = &Bubble();
    knife.keepObject = c.keepObject;
    knife.snoringText = &Make("Zzz");
    knife.emoji = &Make("Startled");
    knife.emoji->SetActive(false);
    engine::SceneObject& burst = Make("Pop", {0, -20, 0});
    burst.SetActive(false);
    knife.popParticle.object = &burst.GetTransform();
    engine::Collider& balloon = Goal("Baloon");
    balloon.GetTransform().SetPosition({0.3f, 1.2f, 0.4f});

    knife.OnTriggerEnter(ColliderOf(RightHand()));
    knife.OnTriggerEnter(balloon);
    EXPECT_EQ(Completions(), 1);
    EXPECT_TRUE(Sleeping());
    EXPECT_FALSE(knife.snoringText->ActiveSelf());
    EXPECT_TRUE(knife.emoji->ActiveSelf());
    Frame();
    EXPECT_EQ(CountNamed("Baloon"), c.keepObject ? 1 : 0);
    EXPECT_EQ(CountNamedAtRoot("Pop"), c.keepObject ? 0 : 1);
    if (!c.keepObject) {
      engine::SceneObject* copy = World().Find("Pop");
      ASSERT_NE(copy, nullptr);
      EXPECT_TRUE(copy->ActiveSelf());
      ExpectNear(copy->GetTransform().Position(), {0.3f, 1.2f, 0.4f});
      Seconds(2.1f);
      EXPECT_EQ(CountNamedAtRoot("Pop"), 0) << "the root copy removes itself";
    }
  }
}

TEST_F(HandHeldItemTest, SnoreBarWornDownByBonesFinishesAtZeroAndAgainAfter) {
  Knife& knife = Make("Knife", {1, 0.3f, 1}).AddComponent<Knife>();
  knife.emji = &Bubble();
  knife.keepObject = true;
  engine::SceneObject& snorer = Make("Snorer", {0, -40, 0});
  snorer.AddComponent<engine::BoxCollider>();
  auto& bar = Make("Bar").AddComponent<engine::Slider>();
  bar.SetMinValue(0);
  bar.SetMaxValue(30);
  bar.SetValue(30);
  Snore& snore = snorer.AddComponent<Snore>();
  snore.slider = &bar;
  Frame();  // Start finds the knife
  ASSERT_EQ(snore.knife.Get(), &knife);

  engine::SceneObject& pillow = Make("Pillow");
  pillow.AddComponent<engine::BoxCollider>();
  snore.OnContactEnter(ContactFrom(pillow));
  EXPECT_EQ(bar.Value(), 30.0f) << "only bones wear the bar";

  const float expected[] = {20, 10, 0, 0};
  for (int i = 0; i < 4; ++i) {
    snore.OnContactEnter(ContactFrom(Bone("Hips/Spine/UpperArm.R/LowerArm.R/Hand").GetSceneObject()));
    EXPECT_EQ(bar.Value(), expected[i]);
    EXPECT_EQ(Completions(), i >= 2 ? 1 : 0);
    EXPECT_EQ(Sleeping(), i >= 2);
  }
}

TEST_F(HandHeldItemTest, KeyRemovesTheChainJointWhenThereIsOne) {
  for (const bool withJoint : {true, false}) {
    Reset();
    Boot();
    StartStage();
    SCOPED_TRACE(withJoint ? "with a joint" : "without");
    Key& key = Make("Key", {1, 0.3f, 1}).AddComponent<Key>();
    key.hand = &RightHand();
    key.referancePoint = &Marker("Grip", {}, {});
    key.emoji = &Bubble();
    engine::SceneObject& chain = Make("Chain", {0, 0.5f, 0});
    chain.AddComponent<engine::RigidBody>().SetKinematic(true);
    auto& joint = chain.AddComponent<engine::FixedJoint>();
    if (withJoint) key.fixedJoint = &joint;
    key.OnTriggerEnter(ColliderOf(RightHand()));
    key.OnTriggerEnter(Goal("Handcuff"));
    EXPECT_EQ(Completions(), 1);
    Frame();
    EXPECT_EQ(chain.GetComponent<engine::FixedJoint>() == nullptr, withJoint);
  }
}

TEST_F(HandHeldItemTest, HandcuffChainsTheHandAfterAFifthOfASecond) {
  engine::SceneObject& chain = Make("Chain");
  chain.SetActive(false);
  auto* body = RightHand().GetSceneObject().GetComponent<engine::RigidBody>();
  body->SetConstraints(engine::RigidBodyConstraints::FreezeRotationX);
  Handcuff& cuff = Make("Handcuff").AddComponent<Handcuff>();
  cuff.joint = &chain;
  cuff.hand = body;
  Frame();  // Start schedules Init
  Seconds(0.15f);
  EXPECT_FALSE(chain.ActiveSelf());
  Seconds(0.1f);
  EXPECT_TRUE(chain.ActiveSelf());
  EXPECT_EQ(body->Constraints(), engine::RigidBodyConstraints::FreezePosition);
}

TEST_F(HandHeldItemTest, PizzaIsEatenAtTheHead) {
  Pizza& pizza = Make("Pizza", {1, 0.3f, 1}).AddComponent<Pizza>();
  pizza.rHand = &RightHand();
  pizza.lHand = &LeftHand();
  pizza.rHandReferancePoint = &Marker("Right Grip", {}, {});
  pizza.lHandReferancePoint = &Marker("Left Grip", {}, {});
  pizza.head = &Head();
  pizza.emoji = &Bubble();
  pizza.OnTriggerEnter(ColliderOf(Head()));
  EXPECT_EQ(Completions(), 0);
  pizza.OnTriggerEnter(ColliderOf(LeftHand()));
  pizza.OnTriggerEnter(ColliderOf(RightHand()));
  EXPECT_EQ(pizza.GetTransform().Parent(), &LeftHand());
  pizza.OnTriggerEnter(ColliderOf(Head()));
  EXPECT_EQ(Completions(), 1);
  EXPECT_TRUE(Sleeping());
  Frame();
  EXPECT_EQ(CountNamed("Pizza"), 0);
}

TEST_F(HandHeldItemTest, CollarLetsGoAndEverySecondGoalAddsAWalk) {
  engine::SceneObject& dog = Make("Dog", {0, 0, 1});
  auto& animator = dog.AddComponent<engine::Animator>();
  engine::SceneObject& collarObject = Make("Dog Collar", {0, 0.3f, 1});
  collarObject.SetTag("Collar");
  auto& collarBody = collarObject.AddComponent<engine::RigidBody>();
  collarBody.SetKinematic(true);
  collarBody.SetUseGravity(false);
  auto& collarCollider = collarObject.AddComponent<engine::BoxCollider>();
  collarCollider.SetTrigger(true);

  Collar& key = Make("Collar Key", {1, 0.3f, 1}).AddComponent<Collar>();
  key.rHand = &RightHand();
  key.lHand = &LeftHand();
  key.rHandReferancePoint = &Marker("Right Grip", {}, {});
  key.lHandReferancePoint = &Marker("Left Grip", {}, {});
  key.emoji = &Bubble();
  key.animator = &animator;

  key.OnTriggerEnter(ColliderOf(RightHand()));
  key.OnTriggerEnter(collarCollider);
  EXPECT_FALSE(key.keyReceived);
  EXPECT_EQ(Completions(), 1);
  EXPECT_TRUE(animator.IsTriggerSet("Release"));
  EXPECT_FALSE(collarBody.IsKinematic());
  EXPECT_TRUE(collarBody.UseGravity());
  EXPECT_TRUE(Sleeping());
  // The first step happens at once: −Z by 3 × frame time (the frame time of the frame before).
  const float dt = World().GetTime().deltaTime;
  EXPECT_NEAR(dog.GetTransform().Position().z, 1.0f - 3.0f * dt, 1e-5f);

  const float before = dog.GetTransform().Position().z;
  Frame();
  const float oneWalk = before - dog.GetTransform().Position().z;
  EXPECT_NEAR(oneWalk, 3.0f * kFrame, 1e-4f);

  // The other hand can take the key again; a second goal walks on top of the first.
  key.OnTriggerEnter(ColliderOf(LeftHand()));
  EXPECT_TRUE(key.keyReceived);
  EXPECT_EQ(key.GetTransform().Parent(), &LeftHand());
  key.OnTriggerEnter(collarCollider);
  const float before2 = dog.GetTransform().Position().z;
  Frame();
  EXPECT_NEAR(before2 - dog.GetTransform().Position().z, 2.0f * oneWalk, 1e-4f);
}

}  // namespace
}  // namespace game::testing
