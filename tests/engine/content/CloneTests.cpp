/*
 * Checks what engine::Clone makes of a small tree built by hand. References to objects inside the
 * copied tree must move to their counterparts in the copy, references to anything outside must
 * stay, and plain fields, pose and flags must carry over. The fixture builds the same source for
 * each test; the tests clone `drop`, or a template instance, and read the copy's Holder. Some then
 * destroy source objects and flush the scene, because a Ref reads empty only once its object is
 * really gone.
 */
#include "engine/content/Template.h"
#include "engine/scene/Scene.h"
#include "tests/engine/content/ContentTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using contenttest::FixtureRoot;
using contenttest::Holder;
using contenttest::SpeedData;
using engine::Assets;
using engine::Ref;
using engine::Scene;
using engine::SceneObject;
using engine::Transform;

// The raw pointers are set in the constructor and refer to objects made through `scene`. A test
// that destroys one of them must not follow its pointer after FlushDestroyed.
class CloneTest : public ::testing::Test {
 protected:
  CloneTest() : assets(FixtureRoot()) {
    contenttest::RegisterTestComponents();
    // Source:  Outside (Holder)
    //          Drop (Holder) / Splash (Holder, inactive) / Bead
    outside = &scene.CreateObject("Outside");
    outsideHolder = &outside->AddComponent<Holder>();
    drop = &scene.CreateObject("Drop");
    drop->SetTag("Water");
    drop->SetLayer(4);
    drop->GetTransform().SetLocalPosition({1, 2, 3});
    drop->GetTransform().SetLocalEulerAngles({0, 30, 0});
    drop->GetTransform().SetLocalScale({2, 2, 2});
    splash = &scene.CreateObject("Splash", &drop->GetTransform());
    splash->SetActive(false);
    bead = &scene.CreateObject("Bead", &splash->GetTransform());
    dropHolder = &drop->AddComponent<Holder>();
    splashHolder = &splash->AddComponent<Holder>();

    std::string error;
    auto data = assets.Load<SpeedData>("data/speed.json", error);
    dropHolder->data = engine::AssetRef<SpeedData>(data, "data/speed.json");
    // These values differ from Holder's defaults (count 0, speed 1, mode Idle and so on), so a
    // field that the copy dropped would fail its check.
    dropHolder->flag = true;
    dropHolder->count = 7;
    dropHolder->speed = 0.25f;
    dropHolder->label = "drop";
    dropHolder->offset = {4, 5, 6};
    dropHolder->colour = {0.1f, 0.2f, 0.3f, 0.4f};
    dropHolder->turn = engine::EulerToQuat({10, 20, 30});
    dropHolder->mode = Holder::Mode::Run;
    dropHolder->target = bead;                          // inside
    dropHolder->anchor = splash->GetTransform();        // inside, a transform
    dropHolder->peer = splashHolder;                    // inside, a component
    // Four cases in one list: an outside object, the copied root, an object deep inside, and an
    // empty reference that must keep its slot.
    dropHolder->items = {Ref<SceneObject>(outside), Ref<SceneObject>(drop), Ref<SceneObject>(bead), {}};
    splashHolder->peer = outsideHolder;                 // outside, a component
    splashHolder->target = outside;                     // outside, an object
    splashHolder->anchor = drop->GetTransform();        // the copied root itself
  }

  Assets assets;
  Scene scene;
  SceneObject* outside;
  Holder* outsideHolder;
  SceneObject* drop;
  SceneObject* splash;
  SceneObject* bead;
  Holder* dropHolder;
  Holder* splashHolder;
};

TEST_F(CloneTest, RefsInsideTheCopyPointIntoItRefsOutsideStay) {
  SceneObject& copy = engine::Clone(*drop, nullptr);
  ASSERT_NE(&copy, drop);
  // The expected objects are looked up by path in the copy, so the checks below tell the copied
  // Splash and Bead from the source's.
  SceneObject* copySplash = &copy.GetTransform().Find("Splash")->GetSceneObject();
  SceneObject* copyBead = &copy.GetTransform().Find("Splash/Bead")->GetSceneObject();
  Holder* h = copy.GetComponent<Holder>();
  Holder* sh = copySplash->GetComponent<Holder>();
  // Both pointers are dereferenced below, so the test stops here if either component is missing.
  ASSERT_TRUE(h && sh);

  EXPECT_EQ(h->target.Get(), copyBead);
  EXPECT_EQ(h->anchor.Get(), &copySplash->GetTransform());
  EXPECT_EQ(h->peer.Get(), sh);
  ASSERT_EQ(h->items.size(), 4u);
  EXPECT_EQ(h->items[0].Get(), outside);
  EXPECT_EQ(h->items[1].Get(), &copy);
  EXPECT_EQ(h->items[2].Get(), copyBead);
  EXPECT_FALSE(h->items[3]);
  EXPECT_EQ(sh->peer.Get(), outsideHolder);
  EXPECT_EQ(sh->target.Get(), outside);
  // The source's anchor was Drop's own transform. The root belongs to the copied tree as much as
  // its children do, so the reference moves to the copy's root.
  EXPECT_EQ(sh->anchor.Get(), &copy.GetTransform());
  // The source is untouched.
  EXPECT_EQ(dropHolder->target.Get(), bead);
  EXPECT_EQ(dropHolder->peer.Get(), splashHolder);
}

TEST_F(CloneTest, CopiesFieldsPoseAndFlags) {
  SceneObject& copy = engine::Clone(*drop, nullptr);
  Holder* h = copy.GetComponent<Holder>();
  EXPECT_EQ(copy.Name(), "Drop");
  EXPECT_EQ(copy.Tag(), "Water");
  EXPECT_EQ(copy.Layer(), 4);
  EXPECT_EQ(copy.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copy.GetTransform().LocalRotation(), drop->GetTransform().LocalRotation());  // exact, not via Euler
  EXPECT_EQ(copy.GetTransform().LocalScale(), glm::vec3(2, 2, 2));
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->count, 7);
  EXPECT_EQ(h->speed, 0.25f);
  EXPECT_EQ(h->label, "drop");
  EXPECT_EQ(h->offset, glm::vec3(4, 5, 6));
  EXPECT_EQ(h->colour, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(h->turn, dropHolder->turn);
  EXPECT_EQ(h->mode, Holder::Mode::Run);
  EXPECT_EQ(h->data.Get(), dropHolder->data.Get());  // shared, not copied
  EXPECT_EQ(h->data.Path(), "data/speed.json");
  SceneObject& copySplash = copy.GetTransform().Find("Splash")->GetSceneObject();
  EXPECT_FALSE(copySplash.ActiveSelf());
  // Exactly one: the fields were copied into a single new Holder, with no second one added beside
  // it.
  EXPECT_EQ(copySplash.GetComponents<Holder>().size(), 1u);
}

TEST_F(CloneTest, CopyUnderAParentKeepsItsLocalPose) {
  SceneObject& shelf = scene.CreateObject("Shelf");
  shelf.GetTransform().SetLocalPosition({10, 0, 0});
  SceneObject& copy = engine::Clone(*drop, &shelf.GetTransform());
  EXPECT_EQ(copy.GetTransform().Parent(), &shelf.GetTransform());
  // The local pose is kept, not the world pose: with the shelf at x = 10, local {1, 2, 3} puts the
  // copy at {11, 2, 3} in the world.
  EXPECT_EQ(copy.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(shelf.GetTransform().Child(0), &copy.GetTransform());
}

TEST_F(CloneTest, CopiesOfCopiesAreIndependentAndOutliveTheSource) {
  SceneObject& first = engine::Clone(*drop, nullptr);
  // The source here is itself a copy, so its inside references must be remapped from the first
  // copy's objects, not from Drop's.
  SceneObject& second = engine::Clone(first, nullptr);
  Holder* h1 = first.GetComponent<Holder>();
  Holder* h2 = second.GetComponent<Holder>();
  EXPECT_EQ(h2->target.Get(), &second.GetTransform().Find("Splash/Bead")->GetSceneObject());
  EXPECT_NE(h2->target.Get(), h1->target.Get());
  EXPECT_EQ(h2->items[0].Get(), outside);
  // Destroy only marks the objects and FlushDestroyed removes them. A reference that still pointed
  // into Drop or the first copy would read empty below, while `outside` is not destroyed and so
  // items[0] must hold.
  scene.Destroy(*drop);
  scene.Destroy(first);
  scene.FlushDestroyed();
  EXPECT_TRUE(h2->target);
  EXPECT_TRUE(h2->peer);
  EXPECT_TRUE(h2->items[0]);
}

TEST_F(CloneTest, CopiesShareAssetsAndNeedNoContentFolder) {
  // This scene has no Assets set: a copy reads no files.
  ASSERT_EQ(scene.GetAssets(), nullptr);
  // With the parent argument left out the copy becomes a root, as the next check shows.
  SceneObject& copy = engine::Clone(*drop);
  EXPECT_EQ(copy.GetTransform().Parent(), nullptr);
  EXPECT_EQ(copy.GetComponent<Holder>()->data.Get(), dropHolder->data.Get());
  EXPECT_EQ(copy.GetComponent<Holder>()->target.Get(), &copy.GetTransform().Find("Splash/Bead")->GetSceneObject());
}

TEST_F(CloneTest, ReferencesInsideStructListsAreRemappedToo) {
  std::string error;
  auto asset = assets.Load<engine::TemplateAsset>("templates/pins.json", error);
  ASSERT_TRUE(asset) << error;
  SceneObject& rig = engine::Instantiate(scene, assets, *asset);
  // The references in this rig sit inside Pin structs in a list, so the remapping has to go down
  // through the list and each struct's own fields. The infinite speed, the nested number list and
  // the words must come through as well.
  SceneObject& copy = engine::Clone(rig, nullptr);
  const Holder* h = copy.GetComponent<Holder>();
  ASSERT_EQ(h->pins.size(), 2u);
  EXPECT_EQ(h->pins[0].at.Get(), copy.GetTransform().Find("Arm/Hand"));
  EXPECT_EQ(h->pins[1].at.Get(), &copy.GetTransform());
  EXPECT_EQ(h->pins[0].steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(h->words, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(std::isinf(h->speed));
}

TEST_F(CloneTest, ADestroyedPartIsNotCopied) {
  // Without a flush the bead is still in the tree, so Clone has to pass over objects that are
  // marked but present.
  scene.Destroy(*bead);  // pending: still there until the frame ends
  SceneObject& copy = engine::Clone(*drop, nullptr);
  EXPECT_EQ(copy.GetTransform().Find("Splash/Bead"), nullptr);
  // The reference to it now points at the source's bead, which is going: it reads empty after the frame.
  scene.FlushDestroyed();
  EXPECT_FALSE(copy.GetComponent<Holder>()->target);
}

}  // namespace
