#include <gtest/gtest.h>

#include "../HeldItemFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Slider.h"
#include "game/props/receivers/Hammer.h"
#include "game/props/receivers/Jail.h"
#include "game/props/receivers/MealBox.h"
#include "game/props/receivers/Money.h"
#include "game/props/receivers/MoneyInfo.h"
#include "game/props/receivers/Pot.h"
#include "game/props/receivers/Safe.h"

namespace game::testing {
namespace {

class CarriedItemTest : public HeldItemFixture {
 public:
  int ChildrenNamed(engine::Transform& parent, const std::string& name) {
    int n = 0;
    for (engine::Transform* child : parent.Children()) n += child->GetSceneObject().Name() == name;
    return n;
  }

  struct JailScene {
    Jail* jail;
    Hammer* hammer;
    engine::Slider* bar;
  };
  JailScene MakeJail(int amount) {
    engine::SceneObject& hammerObject = Make("Hammer", {1, 0.3f, 1});
    Hammer& hammer = hammerObject.AddComponent<Hammer>();
    hammer.dustReferancePoint = &Make("Hammer Head", {1.2f, 0.4f, 1}, &hammerObject.GetTransform()).GetTransform();
    hammerObject.AddComponent<engine::BoxCollider>().SetTrigger(true);
    engine::SceneObject& dust = Make("Dust", {0, -30, 0});
    dust.SetActive(false);
    engine::SceneObject& broken = Make("Broken Wall");
    broken.SetActive(false);
    auto& bar = Make("Bar").AddComponent<engine::Slider>();
    bar.SetMaxValue(10);
    Jail& jail = Make("Jail", {0, -40, 0}).AddComponent<Jail>();
    jail.amount = amount;
    jail.shatteredWall = &broken;
    jail.hammer = &hammerObject.GetTransform();
    jail.slider = &bar;
    jail.dust = &dust;
    Frame();  // Start sets the bar
    return {&jail, &hammer, &bar};
  }

  struct Kitchen {
    MealBox* box;
    Pot* pot;
    engine::Collider* zone;
  };
  Kitchen MakeKitchen(int amount) {
    engine::SceneObject& portion = Make("Portion", {0, -30, 0});
    portion.SetTag("Meal");
    portion.AddComponent<engine::RigidBody>().SetMass(0.05f);
    portion.AddComponent<engine::SphereCollider>().SetRadius(0.03f);
    portion.SetActive(false);
    Pot& pot = Make("Pot", {0, -40, 0}).AddComponent<Pot>();
    pot.amount = amount;
    pot.emoji = &Bubble();
    MealBox& box = Make("Meal Box", {1, 0.3f, 1}).AddComponent<MealBox>();
    box.rHand = &RightHand();
    box.lHand = &LeftHand();
    box.rHandReferancePoint = &Marker("Right Grip", {}, {});
    box.lHandReferancePoint = &Marker("Left Grip", {}, {});
    box.pot = &pot;
    box.referancePoint = &Make("Spout", {0, -38, 0}, &box.GetTransform()).GetTransform();
    box.mealPrefab = &portion.GetTransform();
    pot.mealBox = &box;
    Frame();  // Start: ready
    return {&box, &pot, &Goal("Over The Pot", "DropZone")};
  }
  int Portions(Pot& pot) { return ChildrenNamed(pot.GetTransform(), "Portion"); }

  engine::SceneObject& Bill(const std::string& name) {
    engine::SceneObject& bill = Make(name, {0.5f, 0.3f, 0.5f});
    bill.SetTag("Money");
    bill.AddComponent<MoneyInfo>();
    bill.AddComponent<engine::BoxCollider>().SetTrigger(true);
    return bill;
  }
  Money& Holder(engine::Transform& hand) {
    engine::SceneObject& o = Make("Bill Holder", {}, &hand);
    Money& holder = o.AddComponent<Money>();
    holder.referancePoint = &Marker("Bill Grip", {0.01f, 0.02f, 0.03f}, {0, 0, 90});
    return holder;
  }
  Safe& MakeSafe(int slots, bool withBar) {
    Safe& safe = Make("Safe", {0, -40, 0}).AddComponent<Safe>();
    for (int i = 0; i < slots; ++i) {
      safe.moneyPositions.emplace_back(&Make("Slot", {0, 0.1f * static_cast<float>(i), 0}, &safe.GetTransform()).GetTransform());
    }
    safe.emoji = &Bubble();
    if (withBar) {
      auto& bar = Make("Bar").AddComponent<engine::Slider>();
      bar.SetValue(0.7f);
      safe.slider = &bar;
    }
    engine::SceneObject& door = Make("Door", {}, &safe.GetTransform());
    door.GetTransform().SetLocalEulerAngles({0, 90, 0});
    safe.door = &door.GetTransform();
    Frame();  // Start sets the bar
    return safe;
  }
};

TEST_F(CarriedItemTest, JailCountsHitsDownToItsBrokenWall) {
  JailScene s = MakeJail(3);
  EXPECT_EQ(s.bar->MaxValue(), 3.0f);
  EXPECT_EQ(s.bar->Value(), 3.0f);
  engine::Collider& hammer = ColliderOf(s.hammer->GetTransform());
  const float bars[] = {2, 1};
  for (int hit = 0; hit < 2; ++hit) {
    s.jail->OnTriggerEnter(hammer);
    EXPECT_EQ(s.bar->Value(), bars[hit]);
    EXPECT_EQ(ChildrenNamed(s.jail->GetTransform(), "Dust"), hit + 1) << "the dust stays inside the wall";
    EXPECT_EQ(Completions(), 0);
  }
  for (engine::Transform* dust : s.jail->GetTransform().Children()) {
    ExpectNear(dust->Position(), s.hammer->dustReferancePoint->Position());
  }
  s.jail->OnTriggerEnter(hammer);
  EXPECT_EQ(s.bar->Value(), 0.0f);
  EXPECT_TRUE(s.jail->shatteredWall->ActiveSelf());
  EXPECT_FALSE(s.jail->GetSceneObject().ActiveSelf());
  EXPECT_EQ(ChildrenNamed(s.jail->GetTransform(), "Dust"), 3);
  EXPECT_EQ(CountNamedAtRoot("Dust"), 1);
  engine::SceneObject* last = World().Find("Dust");
  ASSERT_NE(last, nullptr);
  ExpectNear(last->GetTransform().LocalScale(), glm::vec3(2.0f));
  EXPECT_EQ(Completions(), 1);
  EXPECT_FALSE(Sleeping()) << "the jail makes no bubble call";

  // The wall's copies go with the level; the doubled one at the root removes itself.
  Seconds(2.1f);
  EXPECT_EQ(CountNamedAtRoot("Dust"), 0);
  Game().RestartLevel();
  Frames(3);
  EXPECT_EQ(CountNamed("Dust"), 0);
}

TEST_F(CarriedItemTest, JailHitsCountFromTheHammersOwnColliderOnly) {
  struct Case {
    int amount;
    bool held;
    int hitsToBreak;
  };
  for (const Case c : {Case{3, false, 3}, Case{0, false, 1}, Case{-2, true, 1}, Case{2, true, 2}}) {
    Reset();
    Boot();
    StartStage();
    SCOPED_TRACE(::testing::Message() << "amount " << c.amount << (c.held ? ", held" : ", thrown"));
    JailScene s = MakeJail(c.amount);
    if (c.held) {
      s.hammer->rHand = &RightHand();
      s.hammer->rHandReferancePoint = &Marker("Grip", {}, {});
      s.hammer->OnTriggerEnter(ColliderOf(RightHand()));
      ASSERT_TRUE(s.hammer->grabbed);
    }
    auto& handle = Make("Handle", {}, &s.hammer->GetTransform()).AddComponent<engine::BoxCollider>();
    s.jail->OnTriggerEnter(handle);
    EXPECT_EQ(s.jail->amount, c.amount) << "a collider on a child of the hammer is no hit";
    for (int hit = 1; hit <= c.hitsToBreak; ++hit) {
      EXPECT_TRUE(s.jail->GetSceneObject().ActiveSelf());
      s.jail->OnTriggerEnter(ColliderOf(s.hammer->GetTransform()));
    }
    EXPECT_FALSE(s.jail->GetSceneObject().ActiveSelf());
    EXPECT_EQ(Completions(), 1);
  }
}

TEST_F(CarriedItemTest, MealsDropOnlyWhileTheHeldBoxIsInTheZone) {
  Kitchen k = MakeKitchen(100);
  // In the zone before it is held: nothing.
  k.box->OnTriggerEnter(*k.zone);
  Seconds(0.3f);
  EXPECT_EQ(Portions(*k.pot), 0);
  // Picked up inside the zone: still nothing until it leaves and comes back.
  k.box->OnTriggerEnter(ColliderOf(RightHand()));
  Seconds(0.3f);
  EXPECT_EQ(Portions(*k.pot), 0);
  k.box->OnTriggerExit(*k.zone);
  EXPECT_TRUE(k.box->ready);
  k.box->OnTriggerEnter(*k.zone);
  EXPECT_EQ(Portions(*k.pot), 1) << "the first portion falls at once";
  EXPECT_FALSE(k.box->ready);
  Seconds(0.5f);
  const int whileIn = Portions(*k.pot);
  EXPECT_GE(whileIn, 5);
  EXPECT_LE(whileIn, 7);
  k.box->OnTriggerExit(*k.zone);
  Seconds(0.5f);
  EXPECT_EQ(Portions(*k.pot), whileIn) << "the routine ends at its next step once the box is out";
}

TEST_F(CarriedItemTest, PotCountsEachPortionOnceAndCompletesAtZero) {
  struct Case {
    int amount;
    int portionsToComplete;
  };
  for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-1, 1}}) {
    Reset();
    Boot();
    StartStage();
    SCOPED_TRACE(::testing::Message() << "amount " << c.amount);
    Kitchen k = MakeKitchen(c.amount);
    k.box->drop = true;
    engine::SceneObject& spoon = Make("Spoon");
    spoon.AddComponent<engine::BoxCollider>();
    k.pot->OnContactEnter(ContactFrom(spoon));
    EXPECT_EQ(k.pot->amount, c.amount) << "only meals count";
    for (int i = 1; i <= c.portionsToComplete; ++i) {
      engine::SceneObject& portion = Make("Portion " + std::to_string(i));
      portion.SetTag("Meal");
      portion.AddComponent<engine::SphereCollider>();
      k.pot->OnContactEnter(ContactFrom(portion));
      // Bounces out and lands again: the same portion.
      k.pot->OnContactEnter(ContactFrom(portion));
      EXPECT_EQ(k.pot->amount, c.amount - i);
      EXPECT_EQ(Completions(), i == c.portionsToComplete ? 1 : 0);
    }
    EXPECT_FALSE(k.box->drop) << "the pot stops the box";
    EXPECT_TRUE(Sleeping());
    EXPECT_EQ(k.pot->Received().Counted(), c.portionsToComplete);
  }
}

TEST_F(CarriedItemTest, PortionsAreKeptInsideThePotAndGoWithTheLevel) {
  Kitchen k = MakeKitchen(100);
  k.box->OnTriggerEnter(ColliderOf(LeftHand()));
  k.box->OnTriggerEnter(*k.zone);
  Seconds(0.45f);
  EXPECT_GE(Portions(*k.pot), 4);
  Game().RestartLevel();
  Frames(3);
  EXPECT_EQ(CountNamed("Portion"), 0);
}

TEST_F(CarriedItemTest, HolderCarriesOneBillAtATime) {
  Money& holder = Holder(RightHand());
  engine::SceneObject& first = Bill("Bill A");
  engine::SceneObject& second = Bill("Bill B");
  holder.OnTriggerEnter(*first.GetComponent<engine::Collider>());
  EXPECT_TRUE(holder.grabbed);
  EXPECT_TRUE(first.GetComponent<MoneyInfo>()->grabbed);
  EXPECT_EQ(first.GetTransform().Parent(), &holder.GetTransform());
  ExpectNear(first.GetTransform().LocalPosition(), holder.referancePoint->LocalPosition());
  holder.OnTriggerEnter(*second.GetComponent<engine::Collider>());
  EXPECT_EQ(second.GetTransform().Parent(), &LevelRoot());
  EXPECT_FALSE(second.GetComponent<MoneyInfo>()->grabbed);
  // The other hand's holder never takes a bill already taken.
  Money& other = Holder(LeftHand());
  other.OnTriggerEnter(*first.GetComponent<engine::Collider>());
  EXPECT_FALSE(other.grabbed);
  EXPECT_EQ(first.GetTransform().Parent(), &holder.GetTransform());

  // Once the safe stores the first, the hand takes the second.
  Safe& safe = MakeSafe(3, true);
  safe.OnTriggerEnter(*first.GetComponent<engine::Collider>());
  EXPECT_FALSE(holder.grabbed);
  holder.OnTriggerEnter(*second.GetComponent<engine::Collider>());
  EXPECT_EQ(second.GetTransform().Parent(), &holder.GetTransform());
}

TEST_F(CarriedItemTest, SafeStoresExactlyItsSlotsThenShuts) {
  for (const bool withBar : {true, false}) {
    Reset();
    Boot();
    StartStage();
    SCOPED_TRACE(withBar ? "with a bar" : "without a bar");
    Safe& safe = MakeSafe(3, withBar);
    if (withBar) {
      EXPECT_EQ(safe.slider->MaxValue(), 3.0f);
      EXPECT_EQ(safe.slider->Value(), 0.0f);
    }
    Money& holder = Holder(RightHand());
    for (int i = 0; i < 4; ++i) {
      engine::SceneObject& bill = Bill("Bill " + std::to_string(i));
      holder.OnTriggerEnter(*bill.GetComponent<engine::Collider>());
      engine::Collider& collider = *bill.GetComponent<engine::Collider>();
      safe.OnTriggerEnter(collider);
      safe.OnTriggerEnter(collider);  // the same bill again in the same step
      const int stored = std::min(i + 1, 3);
      EXPECT_EQ(safe.index, stored);
      if (withBar) {
        EXPECT_EQ(safe.slider->Value(), static_cast<float>(stored));
      }
      if (i < 3) {
        EXPECT_EQ(bill.GetTransform().Parent(), &safe.GetTransform());
        ExpectNear(bill.GetTransform().LocalPosition(), safe.moneyPositions[i]->LocalPosition());
        EXPECT_TRUE(collider.IsDestroyed());
      } else {
        EXPECT_EQ(bill.GetTransform().Parent(), &holder.GetTransform()) << "a full safe stores no more";
        EXPECT_FALSE(collider.IsDestroyed());
      }
      EXPECT_EQ(Completions(), i >= 2 ? 1 : 0);
      EXPECT_EQ(Sleeping(), i >= 2);
      Frame();
    }
    // Any later entry starts another door routine; the door still ends shut.
    EXPECT_GE(safe.RunningRoutines(), 1);
    Seconds(3.0f);
    ExpectNear(safe.door->LocalEulerAngles(), glm::vec3(0.0f), 1e-3f);
    EXPECT_EQ(safe.RunningRoutines(), 0) << "the door routines end once it is shut";
  }
}

TEST_F(CarriedItemTest, ADoorAlreadyShutClosesAtOnce) {
  Safe& safe = MakeSafe(1, false);
  safe.door->SetLocalEulerAngles({20, 0, 0});
  Money& holder = Holder(LeftHand());
  engine::SceneObject& bill = Bill("Bill");
  holder.OnTriggerEnter(*bill.GetComponent<engine::Collider>());
  safe.OnTriggerEnter(*bill.GetComponent<engine::Collider>());
  EXPECT_EQ(Completions(), 1);
  EXPECT_EQ(safe.RunningRoutines(), 0);
  ExpectNear(safe.door->LocalEulerAngles(), glm::vec3(0.0f), 1e-4f);
}

}  // namespace
}  // namespace game::testing
