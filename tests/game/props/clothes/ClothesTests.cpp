#include <gtest/gtest.h>

#include <functional>

#include "../PropsFixture.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/props/clothes/Drawer.h"
#include "game/props/clothes/Underwear.h"
#include "game/props/clothes/UnderwearJoint.h"

namespace game::testing {
namespace {

// Two items hanging in the air (their joints hold them to the world until a
// hand takes them) and a drawer whose cabinet turns world +z into local +x.
std::string Laundry(const std::string& itemExtra = "") {
  auto item = [&](const char* name, const char* other, float x) {
    const std::string n = name;
    return R"({ "name": ")" + n + R"(", "position": [)" + std::to_string(x) + R"(, 1.2, 0.6],
      "children": [ { "name": "Mesh" }, { "name": "In Drawer", "active": false } ],
      "components": [ { "type": "RigidBody", "mass": 0.1 },
                      { "type": "BoxCollider", "isTrigger": true, "size": [0.12, 0.12, 0.12] },
                      { "type": "RagdollJoint")" + itemExtra + R"( },
                      { "type": "Underwear", "other": { "ref": ")" + other + R"(", "component": "Underwear" },
                        "objectInDrawer": { "ref": ")" + n + R"(/In Drawer" }, "mesh": { "ref": ")" + n + R"(/Mesh" },
                        "drawer": { "ref": "Cabinet/Drawer", "component": "Drawer" } },
                      { "type": "UnderwearJoint", "joint": { "ref": ")" + n + R"(", "component": "RagdollJoint" } } ] })";
  };
  return R"({ "name": "Laundry", "children": [
    { "name": "Cabinet", "position": [1, 0.2, 1.6], "euler": [0, -90, 0], "children": [
      { "name": "Drawer", "tag": "Drawer", "position": [-0.3, 0, 0],
        "components": [ { "type": "RigidBody", "isKinematic": true, "useGravity": false },
                        { "type": "BoxCollider", "isTrigger": true, "size": [0.4, 0.2, 0.4] },
                        { "type": "Drawer" } ] } ] },
    { "name": "Zone", "tag": "DropZone", "position": [-1, 0.2, 0], "components": [ { "type": "BoxCollider", "isTrigger": true } ] },
    )" + item("Sock", "Shirt", 0.6f) + ",\n" + item("Shirt", "Sock", 0.9f) + "] }";
}

class ClothesTest : public PropsFixture {
 protected:
  void Place(const std::string& extra = "") {
    laundry = &Spawn(Laundry(extra));
    for (Underwear* u : {&Item("Sock"), &Item("Shirt")}) {
      u->emoji = &Bubble();
      u->rHand = &Level("Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand")->GetTransform();
      u->rHandReferancePoint = &Level("Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand/Mesh")->GetTransform();
      u->lHand = &Level("Character/Hips/Spine/UpperArm.L/LowerArm.L/Hand")->GetTransform();
      u->lHandReferancePoint = &Level("Character/Hips/Spine/UpperArm.L/LowerArm.L/Hand/Mesh")->GetTransform();
    }
    Frame();
  }
  Underwear& Item(const char* name) {
    return *laundry->GetTransform().Find(name)->GetSceneObject().GetComponent<Underwear>();
  }
  UnderwearJoint& JointOf(const char* name) {
    return *laundry->GetTransform().Find(name)->GetSceneObject().GetComponent<UnderwearJoint>();
  }
  Drawer& TheDrawer() { return *laundry->GetComponentInChildren<Drawer>(); }
  engine::Collider& DrawerCollider() { return *TheDrawer().GetSceneObject().GetComponent<engine::Collider>(); }
  engine::Collider& Zone() { return *laundry->GetTransform().Find("Zone")->GetSceneObject().GetComponent<engine::Collider>(); }
  engine::Collider& RightHand() {
    return *Level("Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand")->GetComponent<engine::Collider>();
  }
  engine::Collider& LeftHand() {
    return *Level("Character/Hips/Spine/UpperArm.L/LowerArm.L/Hand")->GetComponent<engine::Collider>();
  }

  engine::SceneObject* laundry = nullptr;
};

// How an item can be done: reaching the drawer (seen by the item itself or by
// its joint collider) or touching the ground.
enum class Arrives { ItemInDrawer, JointInDrawer, BothInDrawer, OnGround };

TEST_F(ClothesTest, BothClothesAreNeededToCloseTheDrawer) {
  struct Case {
    Arrives first;
    Arrives second;
  };
  const Case cases[] = {{Arrives::ItemInDrawer, Arrives::ItemInDrawer}, {Arrives::JointInDrawer, Arrives::JointInDrawer},
                        {Arrives::BothInDrawer, Arrives::BothInDrawer}, {Arrives::ItemInDrawer, Arrives::OnGround},
                        {Arrives::OnGround, Arrives::JointInDrawer},     {Arrives::OnGround, Arrives::OnGround}};
  for (const Case& c : cases) {
    Reset();
    Boot();
    StartStage();
    Place();
    engine::Collider& ground = *Level("Floor")->GetComponent<engine::Collider>();
    auto arrive = [&](const char* name, Arrives how) {
      switch (how) {
        case Arrives::ItemInDrawer: Item(name).OnTriggerEnter(DrawerCollider()); break;
        case Arrives::JointInDrawer: JointOf(name).OnTriggerEnter(DrawerCollider()); break;
        case Arrives::BothInDrawer:
          Item(name).OnTriggerEnter(DrawerCollider());
          JointOf(name).OnTriggerEnter(DrawerCollider());
          break;
        case Arrives::OnGround: Item(name).OnContactEnter(TouchBy(ground)); break;
      }
    };
    SCOPED_TRACE(static_cast<int>(c.first) * 10 + static_cast<int>(c.second));
    arrive("Sock", c.first);
    arrive("Sock", c.first);  // the same item twice is still one item
    Frame();
    EXPECT_TRUE(Item("Sock").grounded);
    EXPECT_FALSE(Item("Shirt").grounded);
    EXPECT_FALSE(CompletedShown()) << "one item alone does nothing";
    EXPECT_FALSE(TheDrawer().close);
    EXPECT_FALSE(Sleeping());
    arrive("Shirt", c.second);
    Frame();
    EXPECT_TRUE(CompletedShown());
    EXPECT_TRUE(TheDrawer().close);
    EXPECT_TRUE(Sleeping());
    EXPECT_EQ(Completions(), 1);
  }
}

TEST_F(ClothesTest, AnItemThrownInWithoutAHandStillCountsAndIsReported) {
  Boot();
  StartStage();
  Place();
  Underwear& sock = Item("Sock");
  sock.OnTriggerEnter(DrawerCollider());
  EXPECT_FALSE(sock.Grabed());
  EXPECT_TRUE(sock.grounded);
  EXPECT_TRUE(sock.objectInDrawer->ActiveSelf());
  EXPECT_FALSE(sock.mesh->ActiveSelf());
  EXPECT_EQ(CountAnalytics("item_grabbed", 1), 1);
  EXPECT_TRUE(log.Contains("item grabbed! 1"));
  sock.OnTriggerEnter(DrawerCollider());
  EXPECT_EQ(CountAnalytics("item_grabbed", 1), 2) << "every drawer entry reports";
}

TEST_F(ClothesTest, TheDrawerClosesOnceAlongWorldZUntilItsLocalXReachesTheEnd) {
  Boot();
  StartStage();
  Place();
  Item("Sock").OnTriggerEnter(DrawerCollider());
  // One event, two callers on the same drawer: the joint collider, then the item.
  JointOf("Shirt").OnTriggerEnter(DrawerCollider());
  Item("Shirt").OnTriggerEnter(DrawerCollider());
  Drawer& drawer = TheDrawer();
  EXPECT_EQ(drawer.RunningRoutines(), 1) << "a single closing";
  const glm::vec3 start = drawer.GetTransform().Position();
  int frames = 0;
  while (drawer.RunningRoutines() > 0 && frames < 200) {
    Frame();
    ++frames;
  }
  const float step = Drawer::kSlidePerStep * runtime->Scene().GetTime().fixedDeltaTime;
  // From local x -0.3 to at least 0.02, 0.01 per frame.
  EXPECT_EQ(frames, static_cast<int>(std::ceil((0.02f + 0.3f) / step - 1e-4f)) + 1);
  const glm::vec3 end = drawer.GetTransform().Position();
  EXPECT_GE(drawer.GetTransform().LocalPosition().x, Drawer::kShutX);
  EXPECT_NEAR(end.x, start.x, 1e-4f);
  EXPECT_GT(end.z, start.z + 0.3f);
  Frames(10);
  EXPECT_EQ(drawer.GetTransform().Position(), end) << "and then it stays";
}

TEST_F(ClothesTest, AHandTakesTheItemOnItsMarkerAndHoldsItByTheJoint) {
  Boot();
  StartStage();
  Place();
  Underwear& sock = Item("Sock");
  sock.OnTriggerEnter(LeftHand());
  ASSERT_TRUE(sock.Grabed());
  EXPECT_EQ(sock.GetTransform().Position(), sock.lHandReferancePoint->Position());
  EXPECT_EQ(sock.GetTransform().Parent(), laundry->GetTransform().Find("Sock")->Parent()) << "not re-parented";
  auto* joint = sock.GetSceneObject().GetComponent<engine::RagdollJoint>();
  EXPECT_EQ(joint->ConnectedBody(), LeftHand().AttachedRigidBody());
  sock.OnTriggerEnter(RightHand());
  EXPECT_EQ(joint->ConnectedBody(), LeftHand().AttachedRigidBody()) << "one hand only";
  // The hand carries it.
  engine::RigidBody& hand = *LeftHand().AttachedRigidBody();
  const glm::vec3 before = sock.GetTransform().Position();
  for (int i = 0; i < 20; ++i) {
    hand.SetVelocity({2.0f, 0.0f, 0.0f});
    Frame();
  }
  EXPECT_GT(sock.GetTransform().Position().x, before.x + 0.2f);
}

// The link to the hand goes when the item meets a drop zone or the drawer,
// or when a yank breaks it; after that the item falls free, and a removed
// joint is never removed twice.
TEST_F(ClothesTest, TheJointToTheHandGivesWay) {
  struct Case {
    const char* name;
    const char* jointExtra;
    std::function<void()> breakIt;
  };
  const Case cases[] = {
      {"drop zone", "", [this] { JointOf("Sock").OnTriggerEnter(Zone()); }},
      {"drawer", "", [this] { JointOf("Sock").OnTriggerEnter(DrawerCollider()); }},
      {"yank", R"(, "breakForce": 2)",
       [this] {
         engine::RigidBody& hand = *LeftHand().AttachedRigidBody();
         for (int i = 0; i < 10; ++i) {
           hand.SetVelocity({0.0f, 0.0f, -30.0f});
           Frame();
         }
       }},
  };
  for (const Case& c : cases) {
    Reset();
    Boot();
    StartStage();
    Place(c.jointExtra);
    Underwear& sock = Item("Sock");
    sock.OnTriggerEnter(LeftHand());
    Frames(5);
    SCOPED_TRACE(c.name);
    const engine::Ref<engine::RagdollJoint> joint = sock.GetSceneObject().GetComponent<engine::RagdollJoint>();
    ASSERT_TRUE(joint);
    c.breakIt();
    Frame();
    EXPECT_FALSE(joint) << "the joint is gone";
    EXPECT_FALSE(JointOf("Sock").joint);
    JointOf("Sock").OnTriggerEnter(Zone());  // nothing left to remove
    JointOf("Sock").OnTriggerEnter(DrawerCollider());
    EXPECT_TRUE(sock.grounded);
    const float height = sock.GetTransform().Position().y;
    Frames(20);
    EXPECT_LT(sock.GetTransform().Position().y, height - 0.05f) << "free, it falls";
  }
}

}  // namespace
}  // namespace game::testing
