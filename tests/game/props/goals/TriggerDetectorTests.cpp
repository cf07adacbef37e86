#include <gtest/gtest.h>

#include "../PropFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/character/Emoji.h"
#include "game/props/goals/TriggerDetector.h"

namespace game::testing {
namespace {

class TriggerDetectorTest : public PropFixture {
 protected:
  /// A detector set up (awoken) with `targets` and `inverse`.
  TriggerDetector& Detector(std::vector<engine::SceneObject*> targets, bool inverse = false,
                            bool withoutChildren = false) {
    engine::SceneObject& zone = Object("Zone", "Untagged", nullptr, false);
    zone.AddComponent<engine::BoxCollider>().SetTrigger(true);
    auto& d = zone.AddComponent<TriggerDetector>();
    for (engine::SceneObject* t : targets) d.targets.emplace_back(&t->GetTransform());
    d.inverse = inverse;
    d.withoutChildren = withoutChildren;
    zone.SetActive(true);
    return d;
  }
  static engine::Collider& ColliderOf(engine::SceneObject& o) { return *o.GetComponent<engine::Collider>(); }
};

TEST_F(TriggerDetectorTest, ListIsBuiltFromTargetsAndLoggedPerTarget) {
  struct Case {
    const char* name;
    bool withoutChildren;
    size_t expected;
  };
  // Root "Body" (untagged) > Bone A > Bone B, plus an inactive Bone C; the
  // body is listed twice to show duplicates are dropped only in subtree mode.
  for (const Case c : {Case{"subtree", false, 2}, Case{"targets themselves", true, 2}}) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& body = Object("Body");
    engine::SceneObject& a = Bone("A", &body);
    Bone("B", &a);
    Bone("C", &body).SetActive(false);
    log.Clear();
    TriggerDetector& d = Detector({&body, &body}, false, c.withoutChildren);
    EXPECT_EQ(d.BoneList().size(), c.expected);
    if (!c.withoutChildren) {
      EXPECT_EQ(d.BoneList()[0].Get(), &a.GetTransform());
    } else {
      EXPECT_EQ(d.BoneList()[1].Get(), &body.GetTransform()) << "no duplicate test without children";
    }
    // The bare count, once per target.
    EXPECT_TRUE(log.Contains(c.withoutChildren ? "1" : "2"));
    EXPECT_TRUE(log.Contains("2"));
  }
}

TEST_F(TriggerDetectorTest, EmptyListCompletesOnTheFirstBoneAndUnlistedBonesRunTheTest) {
  StartStage();
  engine::SceneObject& stray = Bone("Stray");
  engine::SceneObject& plain = Object("Plain");
  plain.AddComponent<engine::BoxCollider>();
  TriggerDetector& d = Detector({});
  ASSERT_TRUE(d.BoneList().empty());
  d.OnTriggerEnter(ColliderOf(plain));
  EXPECT_EQ(Completed(), 0) << "a collider not tagged Bone is ignored";
  d.OnTriggerEnter(ColliderOf(stray));
  EXPECT_EQ(d.triggeredBoneCount, 0) << "an unlisted bone is not counted";
  EXPECT_EQ(Completed(), 1) << "but it runs the completion test";
}

TEST_F(TriggerDetectorTest, AListedBoneWithTwoCollidersCountsTwice) {
  engine::SceneObject& head = Bone("Head");
  head.AddComponent<engine::SphereCollider>();
  engine::SceneObject& hand = Bone("Hand");
  TriggerDetector& d = Detector({&head, &hand});
  for (engine::Collider* c : head.GetComponents<engine::Collider>()) d.OnTriggerEnter(*c);
  EXPECT_EQ(d.triggeredBoneCount, 2);
  EXPECT_TRUE(d.isCompleted()) << "two entries of one bone fill a list of two";
}

TEST_F(TriggerDetectorTest, CompletionSwitchesTheBubbleToSleepingWhateverTheGateSays) {
  Emoji* emoji = Level()->GetComponentInChildren<Emoji>();
  ASSERT_NE(emoji, nullptr);
  engine::SceneObject& head = Bone("Head");
  TriggerDetector& d = Detector({&head});
  d.emoji = emoji;
  d.OnTriggerEnter(ColliderOf(head));  // before the stage: ignored by the gate
  EXPECT_EQ(Completed(), 0);
  EXPECT_EQ(emoji->IconImage()->Sprite().Get(), emoji->sleep.Get());
}

TEST_F(TriggerDetectorTest, ReportBeforeTheStageIsIgnoredAndOnlyALaterEntryReportsAgain) {
  engine::SceneObject& head = Bone("Head");
  TriggerDetector& d = Detector({&head});
  d.OnTriggerEnter(ColliderOf(head));
  StartStage();
  Frames(10);
  EXPECT_EQ(Completed(), 0) << "nothing repeats the early report";
  d.OnTriggerExit(ColliderOf(head));
  d.OnTriggerEnter(ColliderOf(head));
  EXPECT_EQ(Completed(), 1);
}

TEST_F(TriggerDetectorTest, InverseCompletesWhenNothingListedIsLeftInside) {
  struct Case {
    const char* name;
    bool headInside;
    bool leaverIsBone;
    int completed;
  };
  const Case cases[] = {
      {"a non-bone leaves while no bone is inside", false, false, 1},
      {"a listed bone leaves, the last one", true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Boot();
    Frame();
    StartStage();
    engine::SceneObject& head = Bone("Head");
    engine::SceneObject& plain = Object("Plain");
    plain.AddComponent<engine::BoxCollider>();
    TriggerDetector& d = Detector({&head}, true);
    if (c.headInside) d.OnTriggerEnter(ColliderOf(head));
    EXPECT_EQ(Completed(), 0) << "inverse mode never completes on an entry";
    d.OnTriggerExit(ColliderOf(c.leaverIsBone ? head : plain));
    EXPECT_EQ(Completed(), c.completed);
    EXPECT_EQ(d.triggeredBoneCount, 0);
  }
}

TEST_F(TriggerDetectorTest, InverseWaitsWhileAListedBoneStaysInside) {
  StartStage();
  engine::SceneObject& head = Bone("Head");
  engine::SceneObject& hand = Bone("Hand");
  TriggerDetector& d = Detector({&head, &hand}, true);
  d.OnTriggerEnter(ColliderOf(head));
  d.OnTriggerEnter(ColliderOf(hand));
  d.OnTriggerExit(ColliderOf(head));
  EXPECT_EQ(Completed(), 0) << "the hand is still inside";
  d.OnTriggerExit(ColliderOf(hand));
  EXPECT_EQ(Completed(), 1);
}

}  // namespace
}  // namespace game::testing
