// DistanceChecker, Rails, Animal with AnimalBoneCollisionDetect, and Cat.
#include <gtest/gtest.h>

#include "../PropFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Slider.h"
#include "game/character/Emoji.h"
#include "game/props/goals/Animal.h"
#include "game/props/goals/AnimalBoneCollisionDetect.h"
#include "game/props/goals/Cat.h"
#include "game/props/goals/DistanceChecker.h"
#include "game/props/goals/Rails.h"

namespace game::testing {
namespace {

class GoalDetectorTest : public PropFixture {
 protected:
  Emoji& Bubble() { return *Level()->GetComponentInChildren<Emoji>(); }
  /// The detector (or the outcome) chose the sleeping face.
  bool Sleeping() { return Bubble().ChosenFace() == Emoji::Face::Sleep; }
};

TEST_F(GoalDetectorTest, DistanceCompletesAtTheLimitAndThenStopsMeasuring) {
  struct Case {
    float apart;
    bool completes;
  };
  for (const Case c : {Case{1.99f, false}, Case{2.0f, true}, Case{2.5f, true}}) {
    SCOPED_TRACE(c.apart);
    Reset();
    Boot();
    Frame();
    StartStage();
    engine::SceneObject& a = Object("A");
    engine::SceneObject& b = Object("B");
    b.GetTransform().SetPosition(a.GetTransform().Position() + glm::vec3(c.apart, 0.0f, 0.0f));
    auto& checker = Object("Checker").AddComponent<DistanceChecker>();
    checker.obj1 = &a.GetTransform();
    checker.obj2 = &b.GetTransform();
    checker.distanceLimit = 2.0f;
    checker.emoji = &Bubble();
    Frame();
    EXPECT_FLOAT_EQ(checker.distance, c.apart);
    EXPECT_EQ(checker.completed, c.completes);
    EXPECT_EQ(Completed(), c.completes ? 1 : 0);
    EXPECT_EQ(Sleeping(), c.completes);
    b.GetTransform().SetPosition(a.GetTransform().Position() + glm::vec3(5.0f, 0.0f, 0.0f));
    Frame();
    EXPECT_FLOAT_EQ(checker.distance, c.completes ? c.apart : 5.0f) << "done measures no more";
  }
}

TEST_F(GoalDetectorTest, RailsCompleteFromTheFourteenthBoneEntry) {
  StartStage();
  auto& rails = Object("Rails").AddComponent<Rails>();
  engine::SceneObject& bone = Bone("Bone");
  engine::SceneObject& plank = Object("Plank");
  plank.AddComponent<engine::BoxCollider>();
  rails.OnTriggerEnter(*plank.GetComponent<engine::Collider>());
  for (int i = 0; i < 13; ++i) rails.OnTriggerEnter(*bone.GetComponent<engine::Collider>());
  EXPECT_EQ(rails.collidedBoneCount, 13) << "the plank is not a bone; the same bone counts every time";
  EXPECT_EQ(Completed(), 0);
  rails.OnTriggerEnter(*bone.GetComponent<engine::Collider>());
  EXPECT_EQ(Completed(), 1);
}

TEST_F(GoalDetectorTest, AnimalCountsContactsOnlyWhenTheBoneChanges) {
  engine::SceneObject& character = *Level("Character");
  engine::SceneObject* a = Level("Character/Hips/Spine/Head");
  engine::SceneObject* b = Level("Character/Hips");
  ASSERT_TRUE(a && b);
  StartStage();
  engine::SceneObject& dog = Object("Dog", "Untagged", nullptr, false);
  auto& animal = dog.AddComponent<Animal>();
  animal.target = &character.GetTransform();
  animal.contactLimit = 3;
  engine::SceneObject& bar = Object("Bar");
  animal.sleepBar = &bar.AddComponent<engine::Slider>();
  engine::SceneObject& body = Object("Body", "Untagged", &dog);
  body.AddComponent<engine::BoxCollider>();
  auto& detect = body.AddComponent<AnimalBoneCollisionDetect>();
  dog.SetActive(true);
  Frame();
  ASSERT_EQ(detect.animal.Get(), &animal) << "found on the nearest ancestor";
  EXPECT_EQ(detect.bones.size(), character.GetComponentsInChildren<engine::RigidBody>().size());
  EXPECT_EQ(animal.emoji.Get(), character.GetComponent<Emoji>());

  struct Step {
    engine::SceneObject* bone;
    int count;
    float bar;
  };
  const Step steps[] = {{a, 1, 1.0f - 1.0f / 3.0f}, {a, 1, 1.0f - 1.0f / 3.0f}, {b, 2, 1.0f - 2.0f / 3.0f}, {a, 3, 0.0f}};
  for (const Step& s : steps) {
    detect.OnContactEnter(TouchBy(*s.bone));
    EXPECT_EQ(animal.contactCount, s.count);
    EXPECT_FLOAT_EQ(animal.sleepBar->Value(), s.bar);
    EXPECT_EQ(Completed(), s.count >= 3 ? 1 : 0);
  }
  EXPECT_EQ(animal.hittedBone.Get(), a);
  EXPECT_EQ(Bubble().IconImage()->Sprite().Get(), Bubble().sad.Get());
}

TEST_F(GoalDetectorTest, AnimalIgnoresBodiesOutsideItsTarget) {
  StartStage();
  engine::SceneObject& dog = Object("Dog", "Untagged", nullptr, false);
  auto& animal = dog.AddComponent<Animal>();
  animal.target = &Level("Character")->GetTransform();
  animal.contactLimit = 1;
  animal.sleepBar = &Object("Bar").AddComponent<engine::Slider>();
  auto& detect = dog.AddComponent<AnimalBoneCollisionDetect>();
  dog.SetActive(true);
  Frame();
  detect.OnContactEnter(TouchBy(Bone("Stranger")));
  detect.OnContactEnter(TouchBy(*Level("Character")));
  EXPECT_EQ(animal.contactCount, 0) << "a stranger bone and an untagged root do not count";
}

TEST_F(GoalDetectorTest, CatChecksAfterOneSecondThenEveryThreeTenths) {
  struct Case {
    const char* name;
    float bodyDistance;  // < 0: no body under the target
    bool completes;
  };
  const Case cases[] = {{"no bodies", -1.0f, true}, {"exactly at the limit", 1.5f, true}, {"too close", 1.49f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Boot();
    Frame();
    engine::SceneObject& root = Object("Root");
    auto& rootBody = root.AddComponent<engine::RigidBody>();
    rootBody.SetKinematic(true);
    engine::SceneObject& character = Object("Character");
    if (c.bodyDistance >= 0.0f) {
      engine::SceneObject& bone = Bone("Leg", &character);
      bone.GetTransform().SetPosition(root.GetTransform().Position() + glm::vec3(0.0f, 0.0f, c.bodyDistance));
    }
    auto& cat = Object("Cat").AddComponent<Cat>();
    cat.target = &character.GetTransform();
    cat.rootBone = &rootBody;
    cat.distanceLimit = 1.5f;
    Frame();  // set-up
    Seconds(0.95f);
    EXPECT_FALSE(cat.completed) << "no check before 1 s";
    Seconds(0.1f);
    EXPECT_EQ(cat.completed, c.completes);
    EXPECT_EQ(Completed(), 0) << "before the stage the report is ignored";
    StartStage();
    Seconds(0.35f);
    EXPECT_EQ(Completed(), c.completes ? 1 : 0) << "a later check lands once the stage runs";
  }
}

}  // namespace
}  // namespace game::testing
