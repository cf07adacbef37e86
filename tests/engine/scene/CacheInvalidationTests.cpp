// World poses and activity are cached on each object; every way the tree
// changes must leave the cache telling the same as walking the chain would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/frame/FrameLoop.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Scene;
using engine::SceneObject;
using engine::Transform;

/// The world matrix composed from the local values up the chain, by hand.
glm::mat4 ChainMatrix(const Transform& t) {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                          glm::scale(glm::mat4(1.0f), t.LocalScale());
  return t.Parent() ? ChainMatrix(*t.Parent()) * local : local;
}

glm::quat ChainRotation(const Transform& t) {
  return t.Parent() ? glm::normalize(ChainRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}

// The cache and the chain compose the same products, but a compiler may fuse
// a multiply and an add in one place and not the other (arm64 does), which
// moves the last bits. A stale cache is off by whole units, far beyond this.
constexpr float kRoundOff = 1e-5f;

::testing::AssertionResult Near(const float* got, const float* want, int count) {
  for (int i = 0; i < count; ++i) {
    if (std::abs(got[i] - want[i]) > kRoundOff * std::max(1.0f, std::abs(want[i]))) {
      return ::testing::AssertionFailure() << "component " << i << " is " << got[i] << ", the chain gives " << want[i];
    }
  }
  return ::testing::AssertionSuccess();
}

bool ChainActive(const SceneObject& o) {
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
    if (!t->GetSceneObject().ActiveSelf()) return false;
  }
  return true;
}

/// A root, a child, a grandchild and a separate root, all moved off the
/// identity so that a stale matrix would show.
struct Tree {
  Scene scene;
  SceneObject& a = scene.CreateObject("A");
  SceneObject& b = scene.CreateObject("B", &a.GetTransform());
  SceneObject& c = scene.CreateObject("C", &b.GetTransform());
  SceneObject& other = scene.CreateObject("Other");
  Tree() {
    a.GetTransform().SetLocalPosition({1, 2, 3});
    a.GetTransform().SetLocalEulerAngles({0, 90, 0});
    b.GetTransform().SetLocalPosition({0, 1, 0});
    b.GetTransform().SetLocalScale({2, 2, 2});
    c.GetTransform().SetLocalPosition({0.5f, 0, 0});
    other.GetTransform().SetLocalPosition({-4, 0, 1});
    other.GetTransform().SetLocalEulerAngles({30, 0, 0});
  }
  ~Tree() { scene.Clear(); }
  /// Every object's cached values against the chain's, read in an order that
  /// fills the cache from the leaves up as well as from the root down.
  void ExpectFresh(const std::string& when) {
    for (SceneObject* o : {&c, &a, &b, &other}) {
      const Transform& t = o->GetTransform();
      const glm::mat4 want = ChainMatrix(t);
      const glm::mat4 got = t.LocalToWorld();
      const glm::vec3 position = t.Position(), wantPosition(want[3]);
      const glm::quat rotation = t.Rotation(), wantRotation = ChainRotation(t);
      EXPECT_TRUE(Near(&got[0][0], &want[0][0], 16)) << when << ": " << o->Name() << " matrix";
      EXPECT_TRUE(Near(&position[0], &wantPosition[0], 3)) << when << ": " << o->Name() << " position";
      EXPECT_TRUE(Near(&rotation[0], &wantRotation[0], 4)) << when << ": " << o->Name() << " rotation";
      EXPECT_EQ(o->ActiveInHierarchy(), ChainActive(*o)) << when << ": " << o->Name();
    }
  }
};

struct Change {
  const char* name;
  std::function<void(Tree&)> apply;
};

TEST(CachedWorldPose, EveryChangeToTheTreeReachesTheObjectsBelow) {
  const Change changes[] = {
      {"root moved", [](Tree& t) { t.a.GetTransform().SetLocalPosition({5, 0, 0}); }},
      {"root turned", [](Tree& t) { t.a.GetTransform().SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(1, 0, 0))); }},
      {"middle scaled", [](Tree& t) { t.b.GetTransform().SetLocalScale({1, 3, 1}); }},
      {"middle moved in world", [](Tree& t) { t.b.GetTransform().SetPosition({0, 0, 0}); }},
      {"middle turned in world", [](Tree& t) { t.b.GetTransform().SetEulerAngles({0, 0, 45}); }},
      {"leaf re-parented, keeping world", [](Tree& t) { t.c.GetTransform().SetParent(&t.other.GetTransform()); }},
      {"leaf re-parented, keeping local",
       [](Tree& t) { t.c.GetTransform().SetParent(&t.other.GetTransform(), false); }},
      {"middle made a root", [](Tree& t) { t.b.GetTransform().SetParent(nullptr, false); }},
      {"root put under another", [](Tree& t) { t.a.GetTransform().SetParent(&t.other.GetTransform(), false); }},
      {"new parent moved after the move",
       [](Tree& t) {
         t.c.GetTransform().SetParent(&t.other.GetTransform());
         (void)t.c.GetTransform().Position();
         t.other.GetTransform().SetLocalPosition({0, 9, 0});
       }},
      {"old parent moved after the move",
       [](Tree& t) {
         t.c.GetTransform().SetParent(nullptr);
         (void)t.c.GetTransform().Position();
         t.b.GetTransform().SetLocalPosition({0, 9, 0});
       }},
      {"parent deactivated", [](Tree& t) { t.a.SetActive(false); }},
      {"leaf moved under an inactive object",
       [](Tree& t) {
         t.other.SetActive(false);
         t.c.GetTransform().SetParent(&t.other.GetTransform());
       }},
      {"leaf moved out from under an inactive object",
       [](Tree& t) {
         t.b.SetActive(false);
         t.c.GetTransform().SetParent(&t.other.GetTransform());
       }},
      {"parent reactivated with a child still off",
       [](Tree& t) {
         t.b.SetActive(false);
         t.a.SetActive(false);
         t.a.SetActive(true);
       }},
  };
  for (const Change& change : changes) {
    Tree tree;
    tree.ExpectFresh(std::string("before ") + change.name);  // fills every cache
    change.apply(tree);
    tree.ExpectFresh(change.name);
  }
}

TEST(CachedWorldPose, ObjectsMadeUnderAnInactiveParentAreInactive) {
  Tree tree;
  tree.b.SetActive(false);
  SceneObject& made = tree.scene.CreateObject("Made", &tree.c.GetTransform());
  EXPECT_FALSE(made.ActiveInHierarchy());
  tree.b.SetActive(true);
  EXPECT_TRUE(made.ActiveInHierarchy());
  made.GetTransform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(made.GetTransform().LocalToWorld(), ChainMatrix(made.GetTransform()));
}

/// Reads its object's activity from an OnDisable hook, as systems do.
class ActivityProbe : public engine::Behaviour {
  RAGNAP_COMPONENT(ActivityProbe)
 public:
  void OnDisable() override { seenActive = GetSceneObject().ActiveInHierarchy(); }
  bool seenActive = true;
};

TEST(CachedActivity, HooksSeeTheNewActivityOfTheWholeSubtree) {
  Tree tree;
  ActivityProbe& probe = tree.c.AddComponent<ActivityProbe>();
  tree.a.SetActive(false);
  EXPECT_FALSE(probe.seenActive);
}

TEST(CachedWorldPose, ADestroyedParentsChildrenGoWithItAndTheRestStayFresh) {
  Tree tree;
  engine::FrameLoop loop(tree.scene);
  tree.ExpectFresh("before");
  tree.c.GetTransform().SetParent(&tree.other.GetTransform());
  tree.scene.Destroy(tree.a);
  loop.RunFrame(0.02f);
  ASSERT_EQ(tree.scene.Roots().size(), 1u);
  EXPECT_EQ(tree.c.GetTransform().LocalToWorld(), ChainMatrix(tree.c.GetTransform()));
  tree.other.GetTransform().SetLocalPosition({0, 0, 7});
  EXPECT_EQ(tree.c.GetTransform().LocalToWorld(), ChainMatrix(tree.c.GetTransform()));
  EXPECT_TRUE(tree.c.ActiveInHierarchy());
}

}  // namespace

namespace {

/// Counts its Updates; the first one it sees may add another counter.
class Counter : public engine::Behaviour {
  RAGNAP_COMPONENT(Counter)
 public:
  void Update() override {
    ++updates;
    if (spawn && !spawned) spawned = &GetSceneObject().AddComponent<Counter>();
  }
  int updates = 0;
  bool spawn = false;
  Counter* spawned = nullptr;
};

/// Holds data only: the scene stops calling its do-nothing hooks.
class DataOnly : public engine::Component {
  RAGNAP_COMPONENT(DataOnly)
};

TEST(FrameHooks, ComponentsAddedDuringUpdateRunFromTheNextFrameAmongDataOnlyOnes) {
  Scene scene;
  engine::FrameLoop loop(scene);
  SceneObject& o = scene.CreateObject("O");
  o.AddComponent<DataOnly>();
  Counter& first = o.AddComponent<Counter>();
  first.spawn = true;
  o.AddComponent<DataOnly>();
  for (int i = 0; i < 4; ++i) loop.RunFrame(0.02f);
  ASSERT_NE(first.spawned, nullptr);
  EXPECT_EQ(first.updates, 4);  // started and updated from frame 1
  EXPECT_EQ(first.spawned->updates, 3) << "added in frame 1's Update: started and updated from frame 2";
  o.SetActive(false);
  loop.RunFrame(0.02f);
  EXPECT_EQ(first.updates, 4);
  o.SetActive(true);
  loop.RunFrame(0.02f);
  EXPECT_EQ(first.updates, 5);
  scene.Clear();
}

}  // namespace

namespace {

// A reader that keeps the stamp it last looked at must see every write that
// can move a transform's world pose: its own, an ancestor's (even a second
// one while the subtree is still stale) and a new parent; and no other.
TEST(TransformChangeStamps, EveryWriteUpTheChainAndNothingElseCounts) {
  Scene scene;
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& middle = scene.CreateObject("Middle", &root.GetTransform());
  SceneObject& leaf = scene.CreateObject("Leaf", &middle.GetTransform());
  SceneObject& other = scene.CreateObject("Other");
  const Transform& t = leaf.GetTransform();

  struct Write {
    const char* what;
    std::function<void()> apply;
    bool moves;
  };
  const Write writes[] = {
      {"nothing", [] {}, false},
      {"reading the world pose", [&] { (void)t.Position(); (void)t.LocalToWorld(); }, false},
      {"a transform elsewhere", [&] { other.GetTransform().SetLocalPosition({1, 2, 3}); }, false},
      {"another transform's scale", [&] { other.GetTransform().SetLocalScale({2, 2, 2}); }, false},
      {"its own position", [&] { leaf.GetTransform().SetLocalPosition({0, 1, 0}); }, true},
      {"its own rotation", [&] { leaf.GetTransform().SetLocalEulerAngles({0, 30, 0}); }, true},
      {"the root's scale", [&] { root.GetTransform().SetLocalScale({1, 3, 1}); }, true},
      {"the middle's position", [&] { middle.GetTransform().SetPosition({4, 0, 0}); }, true},
      // The leaf is still stale from the write above: the second write must count too.
      {"the middle again, unread", [&] { middle.GetTransform().SetPosition({5, 0, 0}); }, true},
      {"a new parent", [&] { leaf.GetTransform().SetParent(&other.GetTransform()); }, true},
  };
  for (const Write& write : writes) {
    SCOPED_TRACE(write.what);
    const uint64_t seen = Transform::CurrentStamp();
    EXPECT_FALSE(t.ChangedSince(seen));
    write.apply();
    EXPECT_EQ(t.ChangedSince(seen), write.moves);
  }
}

}  // namespace
