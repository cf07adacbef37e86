/*
 * Pins down when a destroyed object or component stops being reachable. Destroy only marks its
 * target: refs and path look-ups still find it for the rest of the frame, and the flush at the
 * frame's end removes it, after which they read empty. Some tests run whole frames through
 * FrameLoop, others call FlushDestroyed themselves to end the frame by hand. The last test leaves
 * destruction aside and checks the order in which component look-ups walk the tree and how
 * inactive objects affect them.
 */
#include "engine/frame/FrameLoop.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "tests/engine/scene/Recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::FrameLoop;
using engine::Ref;
using engine::Scene;
using engine::SceneObject;
using engine::Transform;
using scenetest::Marker;
using scenetest::Recorder;

class Late : public engine::Behaviour {
  RAGNAP_COMPONENT(Late)

 public:
  std::function<void()> late;
  // LateUpdate comes after Update in the same frame, so the callback sees the scene between
  // marking and removal. It must be set before a frame runs, because calling an empty
  // std::function throws.
  void LateUpdate() override { late(); }
};

// Root / Parent / Child, each with a Marker; refs to everything are taken,
// then one thing is destroyed in a frame's Update.
struct DestroyCase {
  const char* name;
  // What the frame destroys. ParentMarker takes one component and leaves its object standing.
  enum { ParentObject, ChildObject, ParentMarker } what;
  // Which refs read empty after the frame.
  bool parentGone, childGone, parentMarkerGone, childMarkerGone;
};
constexpr DestroyCase kDestroyCases[] = {
    {"object takes its subtree", DestroyCase::ParentObject, true, true, true, true},
    {"child leaves its parent", DestroyCase::ChildObject, false, true, false, true},
    {"component alone", DestroyCase::ParentMarker, false, false, true, false},
};

TEST(RefAfterDestroy, ReadsEmptyOnceTheFrameEnds) {
  for (const DestroyCase& c : kDestroyCases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    FrameLoop loop(scene);
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& parent = scene.CreateObject("Parent", &root.GetTransform());
    SceneObject& child = scene.CreateObject("Child", &parent.GetTransform());
    Marker& parentMarker = parent.AddComponent<Marker>();
    Marker& childMarker = child.AddComponent<Marker>();

    // Taken while everything is alive. The copy must go empty with its target by itself, not
    // through the ref it was copied from.
    Ref<SceneObject> parentRef = parent;
    Ref<Transform> parentTransformRef = parent.GetTransform();
    Ref<SceneObject> childRef = child;
    Ref<Transform> childTransformRef = child.GetTransform();
    Ref<Marker> parentMarkerRef = parentMarker;
    Ref<Marker> childMarkerRef = childMarker;
    const Ref<SceneObject> copyOfChildRef = childRef;

    // Destroyed in Update; checked again in LateUpdate of the same frame.
    bool stillFoundLate = false;
    bool refsSetLate = false;
    bool markedLate = false;
    Recorder& driver = root.AddComponent<Recorder>();
    // The closure captures the case's locals by reference, so it may only run while this loop body
    // is in scope.
    driver.onUpdate = [&](Recorder& self) {
      switch (c.what) {
        case DestroyCase::ParentObject: scene.Destroy(parent); break;
        case DestroyCase::ChildObject: scene.Destroy(child); break;
        case DestroyCase::ParentMarker: scene.Destroy(parentMarker); break;
      }
      // Has to stay the last statement: the assignment destroys the closure that is running, and
      // with it the captures used above.
      self.onUpdate = nullptr;
    };
    root.AddComponent<Late>().late = [&] {
      // If the first frame were not numbered 1, the three flags would stay false and fail the
      // checks below instead of going unnoticed.
      if (scene.GetTime().frameCount != 1) return;
      stillFoundLate = scene.Find("Root/Parent/Child") != nullptr && scene.Find("Root/Parent") != nullptr;
      refsSetLate = parentRef && childRef && parentMarkerRef && childMarkerRef && childTransformRef;
      // Destroying the parent must already have marked the child here, before anything is removed.
      markedLate = c.what == DestroyCase::ParentMarker ? parentMarker.IsDestroyed()
                   : c.what == DestroyCase::ChildObject ? child.IsDestroyed()
                                                         : parent.IsDestroyed() && child.IsDestroyed();
    };

    loop.RunFrame(0.02f);
    EXPECT_TRUE(stillFoundLate);
    EXPECT_TRUE(refsSetLate);
    EXPECT_TRUE(markedLate);

    EXPECT_EQ(!parentRef, c.parentGone);
    EXPECT_EQ(!parentTransformRef, c.parentGone);
    EXPECT_EQ(!childRef, c.childGone);
    EXPECT_EQ(!childTransformRef, c.childGone);
    EXPECT_EQ(!copyOfChildRef, c.childGone);
    EXPECT_EQ(!parentMarkerRef, c.parentMarkerGone);
    EXPECT_EQ(!childMarkerRef, c.childMarkerGone);
    EXPECT_EQ(parentRef.Get() == nullptr, c.parentGone);
    EXPECT_EQ(scene.Find("Root/Parent") == nullptr, c.parentGone);
    EXPECT_EQ(scene.Find("Root/Parent/Child") == nullptr, c.childGone);
    // The plain reference dangles once the parent has been removed, so it is used only in the
    // cases where the parent survives.
    if (!c.parentGone) {
      // Losing the child leaves 0 children; losing only the marker leaves the child in place, so
      // 1.
      EXPECT_EQ(parent.GetTransform().ChildCount(), c.childGone ? 0 : 1);
      EXPECT_EQ(parent.GetComponent<Marker>() == nullptr, c.parentMarkerGone);
    }
    EXPECT_EQ(root.GetTransform().ChildCount(), c.parentGone ? 0 : 1);
  }
}

TEST(RefAfterDestroy, ObjectsPutUnderADoomedParentGoWithIt) {
  Scene scene;
  SceneObject& level = scene.CreateObject("Level");
  SceneObject& keeper = scene.CreateObject("Keeper");
  SceneObject& moved = scene.CreateObject("Moved");
  // Marks level without removing it, so it can still be given children below.
  scene.Destroy(level);
  // Later in the same frame a prop spawns into the level, another moves in.
  SceneObject& spawned = scene.CreateObject("Drop", &level.GetTransform());
  spawned.AddComponent<Marker>();
  moved.GetTransform().SetParent(&level.GetTransform());
  Ref<SceneObject> spawnedRef = spawned;
  Ref<SceneObject> movedRef = moved;
  // The mark is taken over on creation under, or on moving under, a marked parent, without waiting
  // for the flush.
  EXPECT_TRUE(spawned.IsDestroyed());
  EXPECT_TRUE(moved.IsDestroyed());
  scene.FlushDestroyed();
  EXPECT_FALSE(spawnedRef);
  EXPECT_FALSE(movedRef);
  // Level, Keeper and Moved began as roots. Moved left the list when it was reparented and Level
  // went in the flush, so one is left to index.
  ASSERT_EQ(scene.Roots().size(), 1u);
  EXPECT_EQ(scene.Roots()[0], &keeper.GetTransform());
}

TEST(RefAfterDestroy, DelayedDestructionComesAfterItsGameTime) {
  Scene scene;
  FrameLoop loop(scene);
  SceneObject& pieces = scene.CreateObject("Pieces");
  SceneObject& early = scene.CreateObject("Early");
  scene.Destroy(pieces, 0.25f);
  scene.Destroy(early, 0.25f);
  scene.Destroy(early);  // gone before its time: the pending entry must not trip over it
  // No frame has run yet, so both objects still exist and refs to them can be taken, even to the
  // one already marked.
  Ref<SceneObject> ref = pieces;
  Ref<SceneObject> earlyRef = early;
  std::vector<bool> alive;
  // Running past 0.25 matters for early too: it goes at the end of frame 1, and its delayed entry
  // comes due in frame 3 with nothing left to destroy.
  for (int frame = 1; frame <= 4; ++frame) {
    loop.RunFrame(0.1f);
    // Sampled after the whole frame, so a target destroyed in this frame already reads false.
    alive.push_back(static_cast<bool>(ref));
  }
  // Game time 0.1, 0.2, 0.3: due in frame 3, gone at its end.
  EXPECT_EQ(alive, (std::vector<bool>{true, true, false, false}));
  EXPECT_FALSE(earlyRef);
}

TEST(RefAfterDestroy, EqualityAndReassignment) {
  Scene scene;
  SceneObject& a = scene.CreateObject("A");
  SceneObject& b = scene.CreateObject("B");
  Ref<SceneObject> ra = a;
  Ref<SceneObject> rb(&b);
  EXPECT_TRUE(ra == &a);
  EXPECT_FALSE(ra == rb);
  rb = &a;
  EXPECT_TRUE(ra == rb);
  rb = nullptr;
  EXPECT_FALSE(rb);
  EXPECT_TRUE(rb == Ref<SceneObject>());
  scene.Destroy(a);
  EXPECT_TRUE(ra);  // until the end of the frame
  scene.FlushDestroyed();
  EXPECT_FALSE(ra);
  // A destroyed target and an unset ref compare equal: both read as empty.
  EXPECT_TRUE(ra == Ref<SceneObject>());
  // A typed null pointer, a bare nullptr on either side and != are tried one by one, since each
  // may pick a different operator.
  EXPECT_TRUE(ra == static_cast<SceneObject*>(nullptr));
  EXPECT_TRUE(ra == nullptr);
  EXPECT_TRUE(nullptr == ra);
  EXPECT_FALSE(ra != nullptr);
  EXPECT_TRUE(Ref<SceneObject>(&b) != ra);
}

TEST(SceneLookup, ParentsChildrenAndSceneFollowActivityAndOrder) {
  Scene scene;
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& a = scene.CreateObject("A", &root.GetTransform());
  SceneObject& a1 = scene.CreateObject("A1", &a.GetTransform());
  SceneObject& b = scene.CreateObject("B", &root.GetTransform());
  SceneObject& other = scene.CreateObject("Other");
  // The written return type keeps the result a reference; a deduced one would be a copy, and the
  // address comparison at the end needs the component itself.
  auto mark = [](SceneObject& o, int id) -> Marker& {
    Marker& m = o.AddComponent<Marker>();
    m.id = id;
    return m;
  };
  // Added in the order 11, 2, 9, 12, which differs from the tree order 11, 12, 2, so a look-up
  // that followed creation order would fail.
  mark(a1, 11);
  mark(b, 2);
  mark(other, 9);
  mark(a1, 12);

  // Own object first, then depth first, children in order.
  EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 11);
  std::vector<int> ids;
  for (Marker* m : root.GetComponentsInChildren<Marker>()) ids.push_back(m->id);
  EXPECT_EQ(ids, (std::vector<int>{11, 12, 2}));
  EXPECT_EQ(a1.GetComponents<Marker>().size(), 2u);

  // Inactive objects are skipped unless asked for.
  a.SetActive(false);
  // a1's own flag is still on, but its inactive parent hides both of its markers, leaving 2 here
  // and 2 and 9 in the whole scene.
  EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 2);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->id, 11);
  EXPECT_EQ(scene.FindObjectOfType<Marker>()->id, 2);
  EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 2u);
  EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 4u);
  a.SetActive(true);

  // Up the chain: own object first, then each ancestor.
  Marker& onRoot = mark(root, 1);
  EXPECT_EQ(a1.GetComponentInParent<Marker>()->id, 11);
  // A has no marker of its own, so the search climbs to the one just added on the root.
  EXPECT_EQ(a.GetComponentInParent<Marker>(), &onRoot);
  EXPECT_EQ(b.GetComponentInParent<Recorder>(), nullptr);
}

}  // namespace
