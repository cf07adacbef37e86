#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/EngineComponents.h"
#include "engine/frame/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "game/character/CharacterComponents.h"
#include "game/core/GameManager.h"
#include "game/input/Tutorial.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A bare scene with a tutorial hand, a bone to start from, and optionally a
/// game controller standing at a given level number.
struct TutorialScene {
  explicit TutorialScene(int levelNumber = 0) {
    engine::RegisterEngineComponents();
    RegisterCharacterComponents();
    if (levelNumber > 0) {
      // Awake registers the instance; inactive, the controller never sets itself up.
      engine::SceneObject& main = scene.CreateObject("GameManager");
      manager = &main.AddComponent<GameManager>();
      main.SetActive(false);
      manager->currentLevelIndex = levelNumber - 1;
    }
    bone = &scene.CreateObject("Hand");
    bone->GetTransform().SetPosition({1, 0, 0});
    hand = &scene.CreateObject("Tutorial Hand");
    hand->GetTransform().SetPosition({0, 3, 0});
    tutorial = &hand->AddComponent<Tutorial>();
    tutorial->bone = &bone->GetTransform();
    tutorial->targetPosition = {1, 0, 4};
    tutorial->animationSpeed = 1.0f;
  }
  ~TutorialScene() {
    scene.Clear();
    GameManager::instance = nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(kFrame);
  }
  glm::vec3 HandAt() const { return hand->GetTransform().Position(); }

  engine::Scene scene;
  engine::FrameLoop loop{scene};
  GameManager* manager = nullptr;
  engine::SceneObject* bone = nullptr;
  engine::SceneObject* hand = nullptr;
  Tutorial* tutorial = nullptr;
};

TEST(Tutorial, RemovesItselfFromLevelNumberFourOn) {
  struct Case {
    int levelNumber;  // 0: no game controller in the scene
    bool stays;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{3, true}, Case{4, false}, Case{9, false}}) {
    SCOPED_TRACE(::testing::Message() << "level number " << c.levelNumber);
    TutorialScene s(c.levelNumber);
    engine::Ref<engine::SceneObject> hand = s.hand;
    s.Frames(1);
    EXPECT_EQ(static_cast<bool>(hand), c.stays);
  }
}

TEST(Tutorial, WaitsThenJumpsOntoTheBoneAndEasesToTheTarget) {
  TutorialScene s;
  s.Frames(15);  // a quarter of a second: still where the level put it
  EXPECT_EQ(s.HandAt(), glm::vec3(0, 3, 0));
  s.Frames(10);  // past 0.3 s: on the bone, then one step of the way
  const glm::vec3 at = s.HandAt();
  EXPECT_NEAR(at.x, 1.0f, 1e-5f);
  EXPECT_GT(at.z, 0.0f);
  EXPECT_LT(at.z, 1.0f);
  // Each frame closes the fraction frame time × speed of the remaining way.
  const float before = glm::distance(s.HandAt(), s.tutorial->targetPosition);
  s.Frames(1);
  const float after = glm::distance(s.HandAt(), s.tutorial->targetPosition);
  EXPECT_NEAR(after, before * (1.0f - kFrame), 1e-4f);
}

TEST(Tutorial, SnapsBackToTheMovedBoneOnArrival) {
  TutorialScene s;
  s.tutorial->animationSpeed = 3.0f;
  s.Frames(20);
  s.bone->GetTransform().SetPosition({-2, 0, 1});
  // Within 0.1 of the target it goes back to wherever the bone is now.
  bool snapped = false;
  for (int i = 0; i < 400 && !snapped; ++i) {
    s.Frames(1);
    snapped = glm::distance(s.HandAt(), glm::vec3(-2, 0, 1)) < 1e-5f;
  }
  EXPECT_TRUE(snapped);
}

TEST(Tutorial, OneStepThatReachesTheTargetEndsOnTheBone) {
  TutorialScene s;
  s.tutorial->animationSpeed = 1000.0f;  // frame time × speed well over 1
  s.Frames(25);
  for (int i = 0; i < 5; ++i) {
    s.Frames(1);
    EXPECT_NEAR(glm::distance(s.HandAt(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  }
}

TEST(Tutorial, WithoutBoneStaysWhereTheLevelPutIt) {
  TutorialScene s;
  s.tutorial->bone = nullptr;
  s.Frames(60);
  EXPECT_EQ(s.HandAt(), glm::vec3(0, 3, 0));
  EXPECT_EQ(s.tutorial->RunningRoutines(), 0);
}

}  // namespace
}  // namespace game
