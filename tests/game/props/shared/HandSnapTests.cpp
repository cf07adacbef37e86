#include <gtest/gtest.h>

#include <functional>

#include "../HeldItemFixture.h"
#include "game/props/shared/BoneMarker.h"
#include "game/props/held/Bucket.h"
#include "game/props/held/Collar.h"
#include "game/props/receivers/Hammer.h"
#include "game/props/shared/HandSnap.h"
#include "game/props/receivers/MealBox.h"
#include "game/props/held/Pizza.h"
#include "game/props/held/Tape.h"

namespace game::testing {
namespace {

using HandSnap::Kind;

class HandSnapTest : public HeldItemFixture {};

/// A two-hand item of any kind, wired to the sleeper's hands.
struct TwoHandCase {
  const char* name;
  Kind kind;
  std::function<engine::Behaviour&(engine::SceneObject&, HandSnapTest&, engine::Transform&, engine::Transform&)> make;
  std::function<bool(engine::Behaviour&)> held;
};

template <class T>
TwoHandCase Case(const char* name, Kind kind, bool T::*guard) {
  return {name, kind,
          [](engine::SceneObject& o, HandSnapTest& t, engine::Transform& rightMarker,
             engine::Transform& leftMarker) -> engine::Behaviour& {
            T& item = o.AddComponent<T>();
            item.rHand = &t.RightHand();
            item.lHand = &t.LeftHand();
            item.rHandReferancePoint = &rightMarker;
            item.lHandReferancePoint = &leftMarker;
            return item;
          },
          [guard](engine::Behaviour& b) { return static_cast<T&>(b).*guard; }};
}

std::vector<TwoHandCase> TwoHandItems() {
  return {Case<Bucket>("Bucket", Kind::LocalPose, &Bucket::grabbed),
          Case<Tape>("Tape", Kind::LocalPose, &Tape::grabbed),
          Case<Collar>("Collar", Kind::LocalPose, &Collar::keyReceived),
          Case<Pizza>("Pizza", Kind::WorldPose, &Pizza::grabbed),
          Case<Hammer>("Hammer", Kind::LocalPose, &Hammer::grabbed),
          Case<MealBox>("MealBox", Kind::LocalPose, &MealBox::grabbed)};
}

TEST_F(HandSnapTest, AHandMatchesOnlyItsOwnCollider) {
  engine::SceneObject& child = Make("Glove", {}, &RightHand());
  auto& glove = child.AddComponent<engine::BoxCollider>();
  const engine::Ref<engine::Transform> hand(&RightHand());
  EXPECT_TRUE(HandSnap::IsColliderOf(ColliderOf(RightHand()), hand));
  EXPECT_FALSE(HandSnap::IsColliderOf(glove, hand)) << "a collider on a child of the bone is not the bone";
  EXPECT_FALSE(HandSnap::IsColliderOf(ColliderOf(LeftHand()), hand));
  EXPECT_FALSE(HandSnap::IsColliderOf(ColliderOf(RightHand()), engine::Ref<engine::Transform>()));
}

TEST_F(HandSnapTest, TheItemGoesToTheHandThatTouchedItFirstAndStaysThere) {
  engine::Transform& rightMarker = Marker("Right Grip", {0.01f, 0.02f, 0.03f}, {0, 90, 0});
  engine::Transform& leftMarker = Marker("Left Grip", {-0.04f, 0.05f, 0.06f}, {30, 0, 0});
  for (const TwoHandCase& c : TwoHandItems()) {
    for (const bool rightFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (rightFirst ? ", right hand first" : ", left hand first"));
      engine::SceneObject& o = Make(c.name, {1.0f, 0.5f, 1.0f});
      engine::Behaviour& item = c.make(o, *this, rightMarker, leftMarker);
      engine::Transform& first = rightFirst ? RightHand() : LeftHand();
      engine::Transform& second = rightFirst ? LeftHand() : RightHand();
      engine::Transform& marker = rightFirst ? rightMarker : leftMarker;
      // Both hands in one step: the physics sends one entry after the other.
      item.OnTriggerEnter(ColliderOf(first));
      const glm::vec3 worldAfterSnap = o.GetTransform().Position();
      item.OnTriggerEnter(ColliderOf(second));

      EXPECT_TRUE(c.held(item));
      EXPECT_EQ(o.GetTransform().Parent(), &first);
      if (c.kind == Kind::LocalPose) {
        ExpectNear(o.GetTransform().LocalPosition(), marker.LocalPosition());
        ExpectSameRotation(o.GetTransform().LocalRotation(), marker.LocalRotation());
      } else {
        ExpectNear(o.GetTransform().Position(), marker.Position());
        ExpectSameRotation(o.GetTransform().Rotation(), marker.Rotation());
        ExpectNear(o.GetTransform().LossyScale(), glm::vec3(1.5f), 1e-3f);
      }
      ExpectNear(o.GetTransform().Position(), worldAfterSnap);
      World().Destroy(o);
    }
  }
}

TEST_F(HandSnapTest, OtherBonesAndChildCollidersDoNotTakeTheItem) {
  engine::Transform& rightMarker = Marker("Right Grip", {0.01f, 0.02f, 0.03f}, {0, 90, 0});
  engine::Transform& leftMarker = Marker("Left Grip", {-0.04f, 0.05f, 0.06f}, {30, 0, 0});
  auto& glove = Make("Glove", {}, &RightHand()).AddComponent<engine::BoxCollider>();
  for (const TwoHandCase& c : TwoHandItems()) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& o = Make(c.name, {1.0f, 0.5f, 1.0f});
    engine::Behaviour& item = c.make(o, *this, rightMarker, leftMarker);
    item.OnTriggerEnter(glove);
    item.OnTriggerEnter(ColliderOf(Head()));
    item.OnTriggerEnter(ColliderOf(Bone("Hips/Spine/UpperArm.R/LowerArm.R")));
    EXPECT_FALSE(c.held(item));
    EXPECT_EQ(o.GetTransform().Parent(), &LevelRoot());
  }
}

TEST_F(HandSnapTest, ABoneMarkerRidesOnItsBoneKeepingItsLocalPose) {
  struct Case {
    bool withBone;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    engine::SceneObject& o = Make("Grip", {3, 1, 3});
    o.SetActive(false);
    o.GetTransform().SetLocalPosition({0.0f, -0.13f, 0.07f});
    o.GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto& marker = o.AddComponent<BoneMarker>();
    if (c.withBone) marker.bone = &RightHand();
    o.SetActive(true);  // Awake, as when the level is created
    EXPECT_EQ(o.GetTransform().Parent(), c.withBone ? &RightHand() : &LevelRoot());
    ExpectNear(o.GetTransform().LocalPosition(), {0.0f, -0.13f, 0.07f});
    ExpectSameRotation(o.GetTransform().LocalRotation(), engine::EulerToQuat({0, 90, 0}));
  }
}

TEST_F(HandSnapTest, TheItemGrabbedEventCarriesTheLevelNumber) {
  HandSnap::ReportItemGrabbed();
  EXPECT_EQ(CountAnalytics("item_grabbed", 1), 1);
  EXPECT_TRUE(log.Contains("item grabbed! 1"));
}

}  // namespace
}  // namespace game::testing
