#include "engine/frame/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "tests/engine/scene/Recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::FrameLoop;
using engine::Scene;
using engine::SceneObject;
using scenetest::Events;
using scenetest::Recorder;
using Strings = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  // The log lives outside the fixture, so entries from an earlier test would otherwise show up in
  // this one's first take.
  Lifecycle() { Events().clear(); }
  void Frame() { loop.RunFrame(1.0f / 60.0f); }
  // Swapping with an empty vector hands over the entries and clears the log in one step.
  Strings Take() {
    Strings out;
    out.swap(Events());
    return out;
  }

  Scene scene;
  // Declared after `scene` because members are initialised in order and the loop is built from it.
  FrameLoop loop{scene};
};

TEST_F(Lifecycle, HooksRunInFrameOrder) {
  SceneObject& a = scene.CreateObject("A");
  a.AddComponent<Recorder>();
  // Awake and OnEnable come at once, on an active object.
  EXPECT_EQ(Take(), (Strings{"A.Awake", "A.OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"A.Start", "A.Update", "A.LateUpdate", "A.OnGui"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"A.Update", "A.LateUpdate", "A.OnGui"}));
  scene.Destroy(a);
  Frame();
  // Destroyed, it still answers for the rest of its frame.
  EXPECT_EQ(Take(), (Strings{"A.Update", "A.LateUpdate", "A.OnGui", "A.OnDisable", "A.OnDestroy"}));
  Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  SceneObject& a = scene.CreateObject("A");
  SceneObject& b = scene.CreateObject("B");
  a.AddComponent<Recorder>().onUpdate = [&](Recorder& self) {
    // The count already reads 1 during the first frame's Update, so B gets its component in the
    // middle of that frame.
    if (scene.GetTime().frameCount == 1) b.AddComponent<Recorder>();
    self.onUpdate = nullptr;
  };
  Take();
  Frame();
  // B wakes inside A's Update but gets no LateUpdate or OnGui this frame: a component not yet
  // started is left out of the later phases too.
  EXPECT_EQ(Take(), (Strings{"A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate", "A.OnGui"}));
  Frame();
  // Hooks run phase by phase across the objects, not object by object: B's Start comes before A's
  // Update, and both Updates come before either LateUpdate.
  EXPECT_EQ(Take(), (Strings{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnGui",
                             "B.OnGui"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivation) {
  SceneObject& a = scene.CreateObject("A");
  a.SetActive(false);
  // Adding to an inactive object logs nothing; even Awake is held back until the object is first
  // active.
  a.AddComponent<Recorder>();
  Frame();
  EXPECT_TRUE(Take().empty());
  a.SetActive(true);
  EXPECT_EQ(Take(), (Strings{"A.Awake", "A.OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"A.Start", "A.Update", "A.LateUpdate", "A.OnGui"}));
}

TEST_F(Lifecycle, ComponentsStartedLateRunInCreationOrder) {
  SceneObject& a = scene.CreateObject("A");
  a.SetActive(false);
  a.AddComponent<Recorder>();
  scene.CreateObject("B").AddComponent<Recorder>();
  SceneObject& c = scene.CreateObject("C");
  c.SetActive(false);
  c.AddComponent<Recorder>();
  scene.CreateObject("D").AddComponent<Recorder>();
  Frame();
  Take();
  // Started two frames apart and after B and D, A and C still take their
  // places in creation order.
  c.SetActive(true);
  Frame();
  a.SetActive(true);
  Frame();
  Take();
  Frame();
  EXPECT_EQ(Take(), (Strings{"A.Update", "B.Update", "C.Update", "D.Update", "A.LateUpdate", "B.LateUpdate",
                             "C.LateUpdate", "D.LateUpdate", "A.OnGui", "B.OnGui", "C.OnGui", "D.OnGui"}));
}

TEST_F(Lifecycle, DisabledBehaviourIsAwokenButNotStartedOrUpdated) {
  SceneObject& a = scene.CreateObject("A");
  a.SetActive(false);
  Recorder& r = a.AddComponent<Recorder>();
  // Awake depends on the object alone, while OnEnable and Start also need the component enabled.
  // Switching it off before the first activation separates the two.
  r.SetEnabled(false);
  a.SetActive(true);
  EXPECT_EQ(Take(), (Strings{"A.Awake"}));
  Frame();
  EXPECT_TRUE(Take().empty());
  r.SetEnabled(true);
  EXPECT_EQ(Take(), (Strings{"A.OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"A.Start", "A.Update", "A.LateUpdate", "A.OnGui"}));
  r.SetEnabled(false);
  Frame();
  EXPECT_EQ(Take(), (Strings{"A.OnDisable"}));
}

TEST_F(Lifecycle, ActivityFollowsAncestorsAndReparenting) {
  SceneObject& parent = scene.CreateObject("P");
  SceneObject& child = scene.CreateObject("C", &parent.GetTransform());
  SceneObject& shelf = scene.CreateObject("Shelf");
  shelf.SetActive(false);
  child.AddComponent<Recorder>();
  Frame();
  Take();

  parent.SetActive(false);
  // The child's own flag is untouched; only its activity through the hierarchy changes, and that
  // is what drives the hooks.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_EQ(Take(), (Strings{"C.OnDisable"}));
  Frame();
  EXPECT_TRUE(Take().empty());
  parent.SetActive(true);
  // OnEnable alone: Awake ran at the first activation and is not repeated.
  EXPECT_EQ(Take(), (Strings{"C.OnEnable"}));

  // Moving under an inactive parent deactivates, moving out activates.
  child.GetTransform().SetParent(&shelf.GetTransform());
  EXPECT_EQ(Take(), (Strings{"C.OnDisable"}));
  child.GetTransform().SetParent(nullptr);
  EXPECT_EQ(Take(), (Strings{"C.OnEnable"}));
}

TEST_F(Lifecycle, FirstActivationUnderReparentAwakes) {
  SceneObject& shelf = scene.CreateObject("Shelf");
  shelf.SetActive(false);
  SceneObject& item = scene.CreateObject("Item", &shelf.GetTransform());
  item.AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  // Nothing calls SetActive on the item. Leaving the inactive shelf makes it active for the first
  // time, so the move itself must trigger the Awake that was held back.
  item.GetTransform().SetParent(nullptr);
  EXPECT_EQ(Take(), (Strings{"Item.Awake", "Item.OnEnable"}));
}

TEST_F(Lifecycle, ABehaviourNeverAttachedCanBeDropped) {
  auto loose = std::make_unique<Recorder>();
  EXPECT_FALSE(loose->IsAttached());
  loose.reset();  // its destructor has no scene to tell
  SceneObject& a = scene.CreateObject("A");
  EXPECT_TRUE(a.AddComponent<Recorder>().IsAttached());
}

TEST_F(Lifecycle, OnDestroyMayDestroyMoreInTheSameFlush) {
  SceneObject& a = scene.CreateObject("A");
  SceneObject& b = scene.CreateObject("B");
  // B is marked for destruction while the flush is already working on A, so the flush must also
  // take what is added along the way instead of a list fixed at the start.
  a.AddComponent<Recorder>().onDestroy = [&](Recorder&) { scene.Destroy(b); };
  b.AddComponent<Recorder>();
  Frame();
  Take();
  scene.Destroy(a);
  // Flushed directly, without a frame, so no Update entries mix with the destruction hooks.
  scene.FlushDestroyed();
  EXPECT_EQ(Take(), (Strings{"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy"}));
  EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(Lifecycle, ClearAlsoTakesWhatOnDestroyLeavesBehind) {
  SceneObject& balloon = scene.CreateObject("Balloon");
  // Bursting leaves an effect at the root, which itself leaves nothing.
  balloon.AddComponent<Recorder>().onDestroy = [&](Recorder&) {
    scene.CreateObject("Burst").AddComponent<Recorder>();
  };
  Take();
  // The burst is created while Clear is under way, so one pass over the roots is not enough. It
  // wakes, is enabled, and is then disabled and destroyed within the same call, which leaves no
  // roots.
  scene.Clear();
  EXPECT_TRUE(scene.Roots().empty());
  EXPECT_EQ(Take(), (Strings{"Balloon.OnDisable", "Balloon.OnDestroy", "Burst.Awake", "Burst.OnEnable",
                             "Burst.OnDisable", "Burst.OnDestroy"}));
}

}  // namespace
