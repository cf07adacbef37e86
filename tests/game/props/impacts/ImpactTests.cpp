#include <gtest/gtest.h>

#include <fmt/format.h>

#include "../ImpactFixture.h"
#include "engine/anim/Animator.h"
#include "game/character/Emoji.h"
#include "game/props/impacts/Chair.h"
#include "game/props/impacts/Tree.h"
#include "game/props/impacts/Window.h"

namespace game::testing {
namespace {

using ChairTest = ImpactFixture;

TEST_F(ChairTest, EveryBonePushIsTowardWorldMinusXWhateverItsTurn) {
  for (const float turn : {0.0f, 90.0f, 180.0f, 33.0f}) {
    Reset();
    SetUp();
    engine::SceneObject& chair = Make("Chair");
    chair.GetTransform().SetEulerAngles({0.0f, turn, 0.0f});
    engine::SceneObject& com = Make("Com", &chair);
    com.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto& body = chair.AddComponent<engine::RigidBody>();
    body.SetUseGravity(false);
    body.SetMass(2.0f);
    auto& push = chair.AddComponent<Chair>();
    push.pushForce = 3.0f;
    Frame();
    ASSERT_EQ(push.Body(), &body);
    ASSERT_EQ(push.Com(), &com.GetTransform());
    push.OnContactEnter(From(Body("Ball", false)));
    EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 1e-5f) << "a non-bone does not push";
    engine::RigidBody& hand = Body("Hand", true);
    push.OnContactEnter(From(hand));
    EXPECT_NEAR(body.Velocity().x, -1.5f, 1e-3f) << "turn " << turn << ": impulse / mass";
    EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-3f) << "turn " << turn;
    push.OnContactEnter(From(hand));
    EXPECT_NEAR(body.Velocity().x, -3.0f, 1e-3f) << "every bone contact pushes again";
  }
}

class TreeTest : public ImpactFixture {
 protected:
  void SetUp() override {
    ImpactFixture::SetUp();
    engine::SceneObject& tree = Make("Tree");
    engine::SceneObject& crown = Make("Crown", &tree);
    engine::SceneObject& appleObject = Make("Apple", &crown);
    appleBody = &appleObject.AddComponent<engine::RigidBody>();
    appleBody->SetUseGravity(false);
    animator = &crown.AddComponent<engine::Animator>();
    t = &tree.AddComponent<Tree>();
    t->emoji = Level("Character")->GetComponent<Emoji>();
    t->amount = 2;
    t->apple = appleBody;
    t->appleAnimator = animator;
    t->minHitForce = 2.0f;
    ASSERT_TRUE(t->emoji);
  }
  /// A bone hit at `speed`; whether it shook the tree.
  bool Hit(float speed) {
    engine::RigidBody& bone = Body("Hand", true);
    bone.SetVelocity({0.0f, speed, 0.0f});
    t->OnContactEnter(From(bone));
    const bool shook = animator->IsTriggerSet("Shake");
    animator->ResetTrigger("Shake");
    return shook;
  }
  Tree* t = nullptr;
  engine::RigidBody* appleBody = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(TreeTest, HitsAtTheThresholdAreLoggedAndDoNothingElse) {
  EXPECT_FALSE(Hit(2.0f));
  EXPECT_TRUE(log.Contains("2")) << "the speed alone";
  EXPECT_EQ(t->amount, 2);
  EXPECT_FALSE(Completed());
  EXPECT_FALSE(appleBody->UseGravity());
  EXPECT_FALSE(Hit(-1.5f));
  EXPECT_TRUE(log.Contains("1.5")) << "a speed, never negative";
}

TEST_F(TreeTest, TheSecondStrongHitDropsTheAppleOnceAndCompletes) {
  EXPECT_TRUE(Hit(2.5f));
  EXPECT_EQ(t->amount, 1);
  EXPECT_FALSE(Completed());
  EXPECT_FALSE(appleBody->UseGravity());
  EXPECT_TRUE(Hit(3.0f));
  EXPECT_TRUE(Completed());
  EXPECT_TRUE(appleBody->UseGravity()) << "the apple falls";
  EXPECT_FALSE(animator->Enabled());
  EXPECT_EQ(CountAnalytics("level_completed", 1), 1);
  const float startY = appleBody->GetTransform().Position().y;
  Seconds(0.5f);
  EXPECT_LT(appleBody->GetTransform().Position().y, startY - 0.5f);
  // Later strong hits repeat the ending; the gate keeps the one completion.
  EXPECT_TRUE(Hit(4.0f));
  Frame();
  EXPECT_EQ(CountAnalytics("level_completed", 1), 1);
  EXPECT_EQ(Game().currentLevelIndex, 1) << "advanced once";
}

class WindowTest : public ImpactFixture {
 protected:
  void SetUp() override {
    ImpactFixture::SetUp();
    engine::SceneObject& frame = Make("Frame");
    frame.GetTransform().SetEulerAngles({0.0f, 40.0f, 0.0f});
    engine::SceneObject& pane = Make("Pane", &frame);
    w = &pane.AddComponent<Window>();
    w->emoji = Level("Character")->GetComponent<Emoji>();
    Frame();
  }
  void Turn(float y) { w->GetTransform().SetLocalEulerAngles({0.0f, y, 0.0f}); }
  Window* w = nullptr;
};

TEST_F(WindowTest, ClosedMeansLocalYOneDegreeOrLessAndNotJustUnder360) {
  struct Case {
    float y;
    bool completesAtOnce;
  };
  const Case cases[] = {{1.0f, true}, {0.0f, true}, {0.5f, true}, {1.2f, false}, {359.0f, false}, {90.0f, false}};
  for (const Case& c : cases) {
    Reset();
    SetUp();
    Turn(c.y);
    w->OnContactEnter(From(Body("Ball", false)));
    EXPECT_EQ(Completed(), c.completesAtOnce) << "y " << c.y << ": in the same contact callback";
  }
}

TEST_F(WindowTest, WatchRunsEveryFrameUntilShutOnePerContact) {
  Turn(30.0f);
  w->OnContactEnter(From(Body("Ball", false)));
  w->OnContactEnter(From(Body("Hand", true)));
  EXPECT_EQ(w->RunningRoutines(), 2);
  Frames(10);
  EXPECT_FALSE(Completed());
  Turn(0.8f);
  Frame();
  EXPECT_TRUE(Completed());
  EXPECT_EQ(w->RunningRoutines(), 0) << "each watch ends when the window is shut";
  auto* emoji = Level("Character")->GetComponent<Emoji>();
  EXPECT_EQ(emoji->IconImage()->Sprite().Get(), emoji->sleep.Get()) << "the sleeping face";
}

}  // namespace
}  // namespace game::testing
