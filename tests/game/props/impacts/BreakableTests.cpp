#include <gtest/gtest.h>

#include "../ImpactFixture.h"
#include "engine/content/Assets.h"
#include "game/props/impacts/Bottle.h"
#include "game/props/impacts/Shatterable.h"

namespace game::testing {
namespace {

class ShatterableTest : public ImpactFixture {
 protected:
  Shatterable& Vase(int hits) {
    engine::SceneObject& vase = Make("Vase");
    vase.GetTransform().SetPosition({0.4f, 0.2f, -0.3f});
    auto& s = vase.AddComponent<Shatterable>();
    std::string error;
    s.shattered = engine::AssetRef<engine::TemplateAsset>(
        World().GetAssets()->Load<engine::TemplateAsset>("templates/props/vase_broken.json", error));
    EXPECT_TRUE(s.shattered) << error;
    s.maxHitCount = hits;
    Frame();  // its first frame: contacts count from here
    return s;
  }
  engine::SceneObject* Broken() { return Level("Broken Vase"); }
};

TEST_F(ShatterableTest, BreaksOnTheThresholdHitAtLeastASecondApart) {
  struct Case {
    int maxHitCount;
    float gap;  // seconds between bone contacts
    int contacts;
    bool broken;
  };
  const Case cases[] = {
      {3, 1.0f, 2, false}, {3, 1.0f, 3, true},  {3, 0.5f, 3, false},  // two 0.5 s apart count once
      {3, 0.5f, 5, true},  {1, 0.0f, 1, true},  {0, 0.0f, 1, true},
  };
  for (const Case& c : cases) {
    Reset();
    SetUp();
    Shatterable& vase = Vase(c.maxHitCount);
    engine::Ref<Shatterable> alive = vase;
    engine::RigidBody& bone = Body("Hand", true);
    for (int i = 0; i < c.contacts && alive; ++i) {
      if (i > 0) Seconds(c.gap);
      alive->OnContactEnter(From(bone));
    }
    Frame();
    const std::string what = std::to_string(c.maxHitCount) + " hits, " + std::to_string(c.contacts) + " contacts " +
                             std::to_string(c.gap) + " s apart";
    EXPECT_EQ(Failed(), c.broken) << what;
    EXPECT_EQ(!alive, c.broken) << what;
    EXPECT_EQ(Broken() != nullptr, c.broken) << what;
  }
}

TEST_F(ShatterableTest, BrokenVersionTakesItsPlaceUnderTheSameParent) {
  Shatterable& vase = Vase(1);
  engine::RigidBody& bone = Body("Head", true);
  vase.OnContactEnter(From(bone));
  Frame();
  engine::SceneObject* broken = Broken();
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->GetTransform().Parent(), &Level()->GetTransform());
  const glm::vec3 at = broken->GetTransform().Position();
  EXPECT_NEAR(at.x, 0.4f, 1e-4f);
  EXPECT_NEAR(at.z, -0.3f, 1e-4f);
  // The pieces fly apart rather than drop in a heap.
  Frames(3);
  int moving = 0;
  for (auto* piece : broken->GetComponentsInChildren<engine::RigidBody>()) moving += glm::length(piece->Velocity()) > 0.5f;
  EXPECT_GE(moving, 6);
}

TEST_F(ShatterableTest, BrokenVersionKeepsItsOwnWorldSizeUnderAScaledTurnedParent) {
  // A broken version whose marker sits 0.2 above its root: made in the prop's
  // place, it keeps the size it was authored at, whatever its new parent's scale.
  auto broken = std::make_shared<engine::TemplateAsset>();
  broken->path = "templates/props/test_broken.json";
  broken->root = nlohmann::json::parse(R"({ "name": "Broken Vase",
      "children": [ { "name": "Top", "position": [0, 0.2, 0] } ] })");
  engine::SceneObject& shelf = Make("Shelf");
  shelf.GetTransform().SetLocalScale(glm::vec3(1.5f));
  shelf.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  engine::SceneObject& vase = Make("Vase", &shelf);
  vase.GetTransform().SetLocalPosition({0.2f, 0.1f, 0.0f});
  auto& s = vase.AddComponent<Shatterable>();
  s.shattered = engine::AssetRef<engine::TemplateAsset>(broken, broken->path);
  s.maxHitCount = 1;
  Frame();
  const glm::vec3 wasAt = vase.GetTransform().Position();
  const glm::quat wasTurned = vase.GetTransform().Rotation();
  s.OnContactEnter(From(Body("Head", true)));
  Frame();
  engine::SceneObject* copy = Level("Shelf/Broken Vase");
  ASSERT_NE(copy, nullptr);
  engine::Transform& root = copy->GetTransform();
  EXPECT_EQ(root.Parent(), &shelf.GetTransform());
  const glm::vec3 at = root.Position();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], wasAt[i], 1e-5f) << "axis " << i;
  EXPECT_NEAR(std::abs(glm::dot(root.Rotation(), wasTurned)), 1.0f, 1e-5f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(root.LossyScale()[i], 1.0f, 1e-5f) << "axis " << i;
  engine::Transform* top = root.Find("Top");
  ASSERT_NE(top, nullptr);
  const glm::vec3 offset = top->Position() - at;
  EXPECT_NEAR(glm::length(offset), 0.2f, 1e-5f);
  const glm::vec3 expected = wasTurned * glm::vec3(0.0f, 0.2f, 0.0f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(offset[i], expected[i], 1e-5f) << "axis " << i;
}

TEST_F(ShatterableTest, NonBoneContactsNeverCountNorCoolDown) {
  Shatterable& vase = Vase(2);
  engine::RigidBody& ball = Body("Ball", false);
  engine::RigidBody& bone = Body("Foot", true);
  vase.OnContactEnter(From(ball));
  EXPECT_TRUE(vase.avaible) << "no cool-down from a non-bone";
  EXPECT_EQ(vase.maxHitCount, 2);
  vase.OnContactEnter(From(bone));
  EXPECT_FALSE(vase.avaible);
  EXPECT_EQ(vase.maxHitCount, 1);
  Seconds(1.05f);
  EXPECT_TRUE(vase.avaible);
}

class BottleTest : public ImpactFixture {
 protected:
  void SetUp() override {
    ImpactFixture::SetUp();
    engine::SceneObject& whole = Make("Bottle");
    whole.GetTransform().SetPosition({0.2f, 0.3f, 0.1f});
    engine::SceneObject& pieces = Make("Pieces", &whole);
    pieces.SetActive(false);
    bottle = &whole.AddComponent<Bottle>();
    body = &whole.AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    bottle->rb = body;
    bottle->bottle = &whole;
    bottle->shatteredBottle = &pieces;
    piecesRef = &pieces;
  }
  Bottle* bottle = nullptr;
  engine::RigidBody* body = nullptr;
  engine::Ref<engine::SceneObject> piecesRef;
};

TEST_F(BottleTest, BreaksOnlyAboveTheSpeedLimitWhateverTouchedIt) {
  struct Case {
    float speed;
    bool bone;
    bool breaks;
  };
  const Case cases[] = {{3.5f, true, false}, {3.4f, false, false}, {3.51f, false, true}, {6.0f, true, true}};
  for (const Case& c : cases) {
    Reset();
    SetUp();
    engine::RigidBody& other = Body("Other", c.bone);
    body->SetVelocity({0.0f, 0.0f, -c.speed});
    EXPECT_FLOAT_EQ(bottle->KineticEnergy(), c.speed);
    bottle->OnContactEnter(From(other));
    const std::string what = "speed " + std::to_string(c.speed);
    EXPECT_EQ(piecesRef->ActiveSelf(), c.breaks) << what;
    EXPECT_EQ(bottle->GetSceneObject().ActiveSelf(), !c.breaks) << what;
    EXPECT_EQ(piecesRef->GetTransform().Parent() == nullptr, c.breaks) << what << ": pieces at the scene root";
    EXPECT_FALSE(Failed() || Completed()) << what << ": a bottle decides nothing";
  }
}

TEST_F(BottleTest, PiecesKeepTheirPlaceAndRemoveThemselvesAfterTwoSeconds) {
  engine::RigidBody& other = Body("Other", false);
  body->SetVelocity({5.0f, 0.0f, 0.0f});
  bottle->OnContactEnter(From(other));
  ASSERT_TRUE(piecesRef);
  EXPECT_NEAR(piecesRef->GetTransform().Position().x, 0.2f, 1e-4f);
  Seconds(1.9f);
  EXPECT_TRUE(piecesRef) << "still there before 2 s";
  // A new level does not take them with it: they are no longer inside it.
  Seconds(0.2f);
  EXPECT_FALSE(piecesRef) << "gone after 2 s";
  // Further contacts change nothing.
  bottle->OnContactEnter(From(other));
}

}  // namespace
}  // namespace game::testing
