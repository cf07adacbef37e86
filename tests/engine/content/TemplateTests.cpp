/*
 * Builds object trees from JSON templates and checks the outcome: nesting, overrides, references,
 * shared assets, the order of Awake, path rules, size limits and the wording of faults. Tests
 * either load a fixture through `assets` or write a template inline, then instantiate it into
 * `scene`. Faults are gathered in a BuildReport, or go to the log when none is passed, and the
 * tree is built all the same. Sleeper's list of awoken objects is shared by the whole program, so
 * tests that read it clear it before they build the tree they watch.
 */
#include "engine/content/Template.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "tests/engine/content/ContentTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using contenttest::FixtureRoot;
using contenttest::Holder;
using contenttest::Sleeper;
using contenttest::SpeedData;
using engine::Assets;
using engine::BuildReport;
using engine::Scene;
using engine::SceneObject;
using engine::TemplateAsset;
using Strings = std::vector<std::string>;

class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest() : assets(FixtureRoot()) {
    contenttest::RegisterTestComponents();
    scene.SetAssets(&assets);
  }

  /// Builds `path` under the scene root; a file that cannot load fails the test.
  SceneObject* Build(const std::string& path, BuildReport& report) {
    std::string error;
    auto asset = assets.Load<TemplateAsset>(path, error);
    // An ASSERT here would not compile, because it returns nothing from a function that must
    // return a pointer. So the failure is recorded and null is returned, and the callers stop on
    // that themselves.
    EXPECT_TRUE(asset) << error;
    if (!asset) return nullptr;
    return &engine::Instantiate(scene, assets, *asset, nullptr, &report);
  }

  // Declared before `scene` and so destroyed after it, since the scene has been given a pointer to
  // it.
  Assets assets;
  Scene scene;
};

TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndResolveInTheirOwnFile) {
  BuildReport report;
  SceneObject* room = Build("templates/room.json", report);
  ASSERT_TRUE(room);
  EXPECT_EQ(report.errors, Strings{});

  SceneObject* bedA = scene.Find("Room/BedA");
  SceneObject* bedB = scene.Find("Room/BedB");
  SceneObject* lamp = scene.Find("Room/Lamp");
  ASSERT_TRUE(bedA && bedB && lamp);
  SceneObject* pillowA = scene.Find("Room/BedA/Pillow");
  SceneObject* pillowB = scene.Find("Room/BedB/Pillow");
  ASSERT_TRUE(pillowA && pillowB);

  // An override sets one field of the nested root's component; the rest come from the nested file.
  Holder* a = bedA->GetComponent<Holder>();
  // A single Holder shows that the override was merged into the nested root's component, with no
  // second one added.
  ASSERT_EQ(bedA->GetComponents<Holder>().size(), 1u);
  EXPECT_EQ(a->label, "bed");
  EXPECT_EQ(a->count, 5);
  EXPECT_EQ(a->target.Get(), pillowA);  // the nested file's ref, inside this copy
  // A list override replaces the whole list; its refs are relative to the including file.
  ASSERT_EQ(a->items.size(), 3u);
  EXPECT_EQ(a->items[0].Get(), lamp);
  EXPECT_EQ(a->items[1].Get(), bedB);
  EXPECT_EQ(a->items[2].Get(), pillowA);
  EXPECT_EQ(bedA->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));

  // Overriding a ref with null clears it (the nested file's value does not come back).
  Holder* b = bedB->GetComponent<Holder>();
  EXPECT_FALSE(b->target);
  ASSERT_EQ(b->items.size(), 2u);
  // Both beds have a child called Pillow, so this also shows that the path led to BedB's own.
  EXPECT_EQ(b->items[0].Get(), pillowB);
  EXPECT_EQ(b->items[1].Get(), bedB);
  // The pillow's "." is its own file's root: its own bed.
  EXPECT_EQ(pillowB->GetComponent<Holder>()->peer.Get(), b);
  EXPECT_EQ(pillowA->GetComponent<Holder>()->peer.Get(), a);

  // Every kind of field, read from the file.
  Holder* l = lamp->GetComponent<Holder>();
  EXPECT_EQ(lamp->Tag(), "Light");
  EXPECT_EQ(lamp->Layer(), 2);
  EXPECT_TRUE(l->flag);
  EXPECT_FLOAT_EQ(l->speed, 2.5f);
  EXPECT_EQ(l->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(l->colour, glm::vec4(1, 0.5f, 0, 1));
  // The angle passes through a quaternion and back, hence the tolerance. It comes out as 359, not
  // as -1.
  EXPECT_NEAR(engine::QuatToEuler(l->turn).y, 359.0f, 1e-3f);
  EXPECT_EQ(l->mode, Holder::Mode::Run);
  ASSERT_TRUE(l->data);
  EXPECT_FLOAT_EQ(l->data->speed, 4.5f);
  // The lamp stands outside the beds, yet its references reach an object, a transform and a
  // component inside them or on their roots.
  EXPECT_EQ(l->target.Get(), pillowA);
  EXPECT_EQ(l->anchor.Get(), &bedB->GetTransform());
  EXPECT_EQ(l->peer.Get(), a);
}

TEST_F(TemplateTest, StructsInListsReadTheirFieldsAndReferences) {
  BuildReport report;
  SceneObject* rig = Build("templates/pins.json", report);
  ASSERT_TRUE(rig);
  EXPECT_EQ(report.errors, Strings{});
  const Holder* h = rig->GetComponent<Holder>();
  EXPECT_TRUE(std::isinf(h->speed));
  EXPECT_EQ(h->words, (Strings{"a", "b"}));
  ASSERT_EQ(h->pins.size(), 2u);
  EXPECT_EQ(h->pins[0].bone, "Hand");
  EXPECT_FLOAT_EQ(h->pins[0].strength, 2.0f);
  // A reference inside a struct in a list is resolved like one directly on the component, by path
  // from the template's root.
  EXPECT_EQ(h->pins[0].at.Get(), rig->GetTransform().Find("Arm/Hand"));
  EXPECT_EQ(h->pins[0].steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(h->pins[1].at.Get(), &rig->GetTransform());
  // The first pin's steps must not carry over into the second.
  EXPECT_TRUE(h->pins[1].steps.empty());
}

TEST_F(TemplateTest, InstantiatingTwiceGivesIndependentCopiesSharingAssets) {
  BuildReport report;
  SceneObject* first = Build("templates/room.json", report);
  SceneObject* second = Build("templates/room.json", report);
  ASSERT_TRUE(first && second);
  // Both builds wrote to the same report, so this covers the two of them.
  EXPECT_TRUE(report.Ok());
  EXPECT_NE(first, second);
  Holder* lamp1 = first->GetTransform().Find("Lamp")->GetSceneObject().GetComponent<Holder>();
  Holder* lamp2 = second->GetTransform().Find("Lamp")->GetSceneObject().GetComponent<Holder>();
  // Each copy's refs stay inside it.
  EXPECT_EQ(lamp1->target.Get(), &first->GetTransform().Find("BedA/Pillow")->GetSceneObject());
  EXPECT_EQ(lamp2->target.Get(), &second->GetTransform().Find("BedA/Pillow")->GetSceneObject());
  // Changing one copy's field must leave the other copy with the value from the file.
  lamp1->label = "changed";
  EXPECT_EQ(lamp2->label, "lamp");
  // Assets are loaded once and shared read-only.
  EXPECT_EQ(lamp1->data.Get(), lamp2->data.Get());
  std::string error;
  // Loading the path again gives the very object that both lamps hold, not an equal one.
  EXPECT_EQ(assets.Load<SpeedData>("data/speed.json", error).get(), lamp1->data.Get());
  // Destroying one copy leaves the other whole.
  scene.Destroy(*first);
  scene.FlushDestroyed();
  EXPECT_TRUE(lamp2->target);
  EXPECT_TRUE(lamp2->peer);
  // The first room is gone as a whole, which leaves the second as the only root.
  EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(TemplateTest, AwakeRunsAfterTheWholeTreeDepthFirstParentsFirst) {
  Sleeper::Awoken().clear();
  BuildReport report;
  SceneObject* root = Build("templates/awake_order.json", report);
  ASSERT_TRUE(root);
  EXPECT_TRUE(report.Ok());
  // A reference to the shared list, not a copy, so the entry added when "Off" is activated further
  // down is seen through it.
  const auto& seen = Sleeper::Awoken();
  ASSERT_EQ(seen.size(), 4u);  // "Off" is inactive: not yet
  const char* order[] = {"A", "B", "C", "D"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(seen[i].name, order[i]);
    // Sleeper looks for "D", the root's last child, while it wakes. Even "A", the first to wake,
    // must find it, which proves that no Awake ran before the tree was complete.
    EXPECT_TRUE(seen[i].treeWhole);
  }
  EXPECT_TRUE(seen[3].palSet);  // references are resolved before any Awake
  // Activating the object wakes it at once: the fifth entry is there on the next line with no
  // frame run in between.
  root->GetTransform().Find("Off")->GetSceneObject().SetActive(true);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[4].name, "Off");
}

TEST_F(TemplateTest, AnOverrideThatActivatesANestedRootWaitsForTheWholeTree) {
  // "D" is listed after "Shown" in the template below. Had the nested root woken as soon as its
  // override made it active, "D" would not exist yet and treeWhole would be false.
  Sleeper::Awoken().clear();
  TemplateAsset outer;
  outer.path = "(inline)";
  outer.root = nlohmann::json::parse(R"({ "name": "Outer", "children": [
      { "template": "templates/hidden.json", "name": "Shown", "active": true },
      { "name": "D" } ] })");
  BuildReport report;
  engine::Instantiate(scene, assets, outer, nullptr, &report);
  EXPECT_TRUE(report.Ok());
  ASSERT_EQ(Sleeper::Awoken().size(), 1u);
  EXPECT_EQ(Sleeper::Awoken()[0].name, "Shown");
  EXPECT_TRUE(Sleeper::Awoken()[0].treeWhole);
}

TEST_F(TemplateTest, AFileWhoseRootIsATemplateResolvesAgainstThatCopy) {
  // alias.json is bed.json under another name, with an override that names
  // "Pillow": inside the alias, whoever includes it.
  TemplateAsset outer;
  outer.path = "(inline)";
  outer.root = nlohmann::json::parse(R"({ "name": "Outer", "children": [
      { "template": "templates/alias.json", "name": "A1" },
      { "name": "Pillow" } ] })");
  BuildReport report;
  engine::Instantiate(scene, assets, outer, nullptr, &report);
  EXPECT_EQ(report.errors, Strings{});
  SceneObject* a1 = scene.Find("Outer/A1");
  ASSERT_TRUE(a1);
  // The outer tree has a "Pillow" of its own beside A1. A reference resolved against the outer
  // file would find that one instead of Outer/A1/Pillow.
  EXPECT_EQ(a1->GetComponent<Holder>()->target.Get(), scene.Find("Outer/A1/Pillow"));
  EXPECT_EQ(a1->GetComponent<Holder>()->label, "alias");
  // The bed's own Pillow comes first and the Blanket after it, so children that the alias file
  // adds follow those of the template it is based on.
  ASSERT_EQ(a1->GetTransform().ChildCount(), 2);
  EXPECT_EQ(a1->GetTransform().Child(1)->GetSceneObject().Name(), "Blanket");
}

TEST_F(TemplateTest, PlacedCopiesAreInPlaceBeforeTheyWake) {
  std::string error;
  auto asset = assets.Load<TemplateAsset>("templates/awake_order.json", error);
  ASSERT_TRUE(asset) << error;
  SceneObject& shelf = scene.CreateObject("Shelf");
  shelf.GetTransform().SetLocalPosition({0, 10, 0});
  // Cleared just before the build, so that entry 0 below is the first object of this copy to wake.
  Sleeper::Awoken().clear();
  SceneObject& copy = engine::Instantiate(scene, assets, *asset, {5, 0, 0}, engine::EulerToQuat({0, 90, 0}),
                                          &shelf.GetTransform());
  ASSERT_FALSE(Sleeper::Awoken().empty());
  // Had the position been taken as local, the shelf at y = 10 would have put the copy at {5, 10,
  // 0}. Awake already sees the final place, so the pose is set before anything wakes.
  EXPECT_EQ(Sleeper::Awoken()[0].position, glm::vec3(5, 0, 0));  // world, not local to the shelf
  EXPECT_EQ(copy.GetTransform().Parent(), &shelf.GetTransform());
  EXPECT_NEAR(copy.GetTransform().EulerAngles().y, 90.0f, 1e-3f);

  Sleeper::Awoken().clear();
  // The same rule for a clone with a given pose. glm::quat takes w first, so this is the identity
  // rotation; with no parent passed, the clone is a root and not another child of the shelf.
  SceneObject& again = engine::Clone(copy, {-1, 2, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_FALSE(Sleeper::Awoken().empty());
  EXPECT_EQ(Sleeper::Awoken()[0].position, glm::vec3(-1, 2, 0));
  EXPECT_EQ(again.GetTransform().Parent(), nullptr);
}

struct ErrorCase {
  const char* file;
  const char* message;  // exact, or a prefix when `prefixOnly`
  bool prefixOnly = false;
};
// Each message gives the file, the object's path in it, the part at fault and the reason. The file
// is the one whose node is wrong, not always the one asked for: building cycle_a.json blames
// cycle_b.json, whose node ToA closes the loop. A node without a readable name appears as "Object"
// in the path, as wrong_name.json shows.
const ErrorCase kErrorCases[] = {
    {"errors/unknown_type.json", "errors/unknown_type.json: Root/Clock: components: unknown component type \"NoSuchThing\""},
    {"errors/unknown_field.json", "errors/unknown_field.json: Root/Clock: Holder.speeed: unknown field"},
    {"errors/unknown_key.json",
     "errors/unknown_key.json: Root/Clock: rotation: unknown object key (one of name, tag, layer, active, position, "
     "euler, scale, components, children, template, overrides)"},
    {"errors/wrong_type.json",
     "errors/wrong_type.json: Root: Holder.count: expected a whole number in 32-bit range, got a string"},
    // Read as a signed 64-bit number this would be -1.
    {"errors/unsigned_count.json",
     "errors/unsigned_count.json: Root: Holder.count: expected a whole number in 32-bit range, got an integer"},
    {"errors/wrong_vector.json", "errors/wrong_vector.json: Root/Clock: position: expected a list of 3 numbers"},
    {"errors/wrong_layer.json", "errors/wrong_layer.json: Root/Clock: layer: expected a whole number from 0 to 31"},
    {"errors/wrong_enum.json", "errors/wrong_enum.json: Root: Holder.mode: expected one of Idle, Run, got a string"},
    {"errors/wrong_name.json", "errors/wrong_name.json: Root/Object: name: expected a string"},
    {"errors/wrong_ref.json",
     "errors/wrong_ref.json: Root: Holder.target: expected { \"ref\": \"path\" } or { \"ref\": \"path\", "
     "\"component\": \"Type\" } or null, got a string"},
    {"errors/dangling_ref.json", "errors/dangling_ref.json: Root: Holder.target: dangling reference: no object \"Nowhere\""},
    {"errors/dangling_component.json",
     "errors/dangling_component.json: Root: Holder.peer: dangling reference: \"Child\" has no Holder"},
    {"errors/dangling_in_list.json",
     "errors/dangling_in_list.json: Root: Holder.items[1]: dangling reference: no object \"Gone\""},
    {"errors/bad_pin.json", "errors/bad_pin.json: Rig: Holder.pins[1].bone: expected a string, got an integer"},
    {"errors/pin_unknown.json", "errors/pin_unknown.json: Rig: Holder.pins[0].grip: unknown field"},
    {"errors/dangling_pin.json",
     "errors/dangling_pin.json: Rig: Holder.pins[0].at: dangling reference: no object \"Nope\""},
    {"errors/missing_nested.json",
     "errors/missing_nested.json: Root/Bed: template: missing template: templates/nope.json: file not found"},
    {"errors/self_include.json",
     "errors/self_include.json: Loop/Again: template: \"errors/self_include.json\" includes itself"},
    {"errors/cycle_a.json", "errors/cycle_b.json: B/ToA: template: \"errors/cycle_a.json\" includes itself"},
    {"errors/escape_parent.json",
     "errors/escape_parent.json: Root/Out: template: missing template: ../content/templates/bed.json: content paths "
     "may not leave the content folder"},
    {"errors/escape_absolute.json",
     "errors/escape_absolute.json: Root/Out: template: missing template: /etc/hostname: content paths are relative "
     "to the content folder"},
    {"errors/missing_asset.json",
     "errors/missing_asset.json: Root: Holder.data: SpeedData asset: data/none.json: file not found"},
    {"errors/bad_asset.json",
     "errors/bad_asset.json: Root: Holder.data: SpeedData asset: data/bad_speed.json: SpeedData: speed: expected a "
     "number (or \"Infinity\"), got a string"},
};

TEST_F(TemplateTest, EachKindOfFaultGivesItsMessageAndTheTreeIsStillBuilt) {
  engine::Log::SetConsole(false);
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.file);
    BuildReport report;
    SceneObject* root = Build(c.file, report);
    // A fault in the content does not stop the build: there is still a root to return.
    ASSERT_TRUE(root);
    // When this fails the list may be empty, so the message must check before it takes the first
    // entry.
    ASSERT_EQ(report.errors.size(), 1u) << (report.errors.empty() ? "" : report.errors[0]);
    EXPECT_EQ(report.errors[0], c.message);
    // Clears this tree away, flush included, so that each case is built into an empty scene.
    scene.Destroy(*root);
    scene.FlushDestroyed();
  }
  engine::Log::SetConsole(true);
}

TEST_F(TemplateTest, WithoutAReportErrorsGoToTheLog) {
  // Created before the build, so that it is listening when the error is logged. Turning the
  // console off does not keep messages from it.
  engine::LogCapture capture;
  engine::Log::SetConsole(false);
  std::string error;
  auto asset = assets.Load<TemplateAsset>("errors/dangling_ref.json", error);
  ASSERT_TRUE(asset);
  // No report is passed here, which is what sends the fault to the log.
  engine::Instantiate(scene, assets, *asset);
  engine::Log::SetConsole(true);
  EXPECT_TRUE(capture.Contains("errors/dangling_ref.json: Root: Holder.target: dangling reference: no object \"Nowhere\""));
}

struct FileCase {
  const char* file;
  const char* error;
};
// Here loading itself fails, so unlike the cases above there is no asset to build from. The texts
// are the start of the message; for invalid JSON more detail follows the colon.
const FileCase kFileCases[] = {
    {"errors/not_json.json", "errors/not_json.json: not valid JSON: "},
    {"errors/not_a_tree.json", "errors/not_a_tree.json: a template is an object tree"},
    {"templates/absent.json", "templates/absent.json: file not found"},
};

TEST_F(TemplateTest, UnreadableFilesAreRefusedWithTheirReason) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.file);
    std::string error;
    EXPECT_FALSE(assets.Load<TemplateAsset>(c.file, error));
    // A search backwards from position 0 can match only at the very start, so this is a "starts
    // with" test; a text found nowhere gives npos, not 0.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

/// An asset type that can name another of its kind.
struct Chain : engine::Reflectable {
  // The name that messages use for this type, as in "Chain asset: data/chain_a.json".
  static constexpr std::string_view kAssetKind = "Chain";
  int n = 0;
  // Reading this field loads the asset it names, so loading one Chain loads the next while the
  // first is still unfinished.
  engine::AssetRef<Chain> next;
  void Reflect(engine::FieldVisitor& v) override {
    v.Visit("n", n);
    v.Visit("next", next);
  }
};

TEST_F(TemplateTest, AnAssetLeadingBackToItselfIsRefusedNotLoadedForEver) {
  std::string error;
  EXPECT_FALSE(assets.Load<Chain>("data/chain_a.json", error));
  // Loading chain_a.json leads to chain_b.json, whose "next" names chain_a.json again while that
  // is still being loaded. The text is searched for, not compared whole, because the outer file's
  // own part may surround it.
  EXPECT_NE(error.find("data/chain_b.json: Chain: next: Chain asset: data/chain_a.json: refers back to itself"),
            std::string::npos)
      << error;
  // The refusal leaves nothing half-loaded behind: other assets still load.
  std::string none;
  EXPECT_TRUE(assets.Load<SpeedData>("data/speed.json", none)) << none;
}

struct PathCase {
  // A std::string, not a C string, because one case holds a zero byte in the middle:
  // "templates/bed.json" is 18 characters, the zero and ".png" make 23. A C string would end at
  // the zero and look like the allowed path.
  std::string path;
  bool allowed;
};

// A leading "./" is accepted, but a ".." step is refused even when the path ends up inside the
// folder, as templates/../templates/bed.json does. Absolute paths are refused too, even when they
// point at a file in the content folder.
TEST_F(TemplateTest, ContentPathsStayInsideTheContentFolder) {
  // Each of the refused paths names a file that exists.
  const PathCase cases[] = {
      {"templates/bed.json", true},
      {"./templates/bed.json", true},
      {"../content/templates/bed.json", false},
      {"templates/../templates/bed.json", false},
      {FixtureRoot() + "/templates/bed.json", false},
      {std::string("templates/bed.json\0.png", 23), false},
      {"", false},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    const auto full = assets.Resolve(c.path, error);
    // The two results must agree: an allowed path gives a full path and no error, a refused one
    // gives an empty path and a reason.
    EXPECT_EQ(!full.empty(), c.allowed) << error;
    EXPECT_EQ(error.empty(), c.allowed);
  }
}

}  // namespace

namespace {

/// A tree `depth` objects deep: Root/Object/Object/...
nlohmann::json ChainOf(int depth) {
  nlohmann::json root = {{"name", "Root"}};
  // Walks down the chain as it grows, so a depth of 20000 needs no recursion here. Each list is
  // complete before `at` steps into it and gets no further entries, so the pointer stays valid.
  nlohmann::json* at = &root;
  // Starts at 1 because the root counts as the first level: a depth of 3 adds two links.
  for (int i = 1; i < depth; ++i) {
    (*at)["children"] = nlohmann::json::array({{{"name", "Link"}}});
    at = &(*at)["children"][0];
  }
  return root;
}

// Levels in the tree, counting `t` itself: a lone object gives 1, a root with any number of
// childless children gives 2. It recurses, which is fine for built trees because the builder
// limits their depth.
int Depth(const engine::Transform& t) {
  int deepest = 0;
  for (const engine::Transform* child : t.Children()) deepest = std::max(deepest, Depth(*child));
  return deepest + 1;
}

// Objects in the tree, `t` included.
int Count(const engine::Transform& t) {
  int n = 1;
  for (const engine::Transform* child : t.Children()) n += Count(*child);
  return n;
}

struct LimitCase {
  const char* name;
  // A plain function pointer, so one table can use both ChainOf and Siblings; `size` is passed to
  // it.
  nlohmann::json (*make)(int);
  int size;
  const char* error;  // empty: none
  int depth;  // of the built tree
  int objects;
};

// A wide, flat tree: the root and `count` children, so count + 1 objects in all.
nlohmann::json Siblings(int count) {
  nlohmann::json children = nlohmann::json::array();
  for (int i = 0; i < count; ++i) children.push_back({{"name", "S"}});
  return {{"name", "Root"}, {"children", children}};
}

// TemplateTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class TemplateLimits : public TemplateTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TemplateLimits, AreReportedOnceWithTheFileAndTheTreeIsCut) {
  const LimitCase& c = GetParam();
  TemplateAsset asset;
  asset.path = "levels/huge.json";
  asset.root = c.make(c.size);
  BuildReport report;
  SceneObject& root = engine::Instantiate(scene, assets, asset, nullptr, &report);
  if (std::string(c.error).empty()) {
    EXPECT_TRUE(report.errors.empty()) << ::testing::PrintToString(report.errors);
  } else {
    // However many objects are left out, the limit is reported once, not once for each of them.
    ASSERT_EQ(report.errors.size(), 1u) << ::testing::PrintToString(report.errors);
    // Start and end are checked separately because the object's path stands between them, and for
    // a deep chain that path is very long.
    EXPECT_TRUE(report.errors[0].starts_with("levels/huge.json: ")) << report.errors[0];
    EXPECT_TRUE(report.errors[0].ends_with(c.error)) << report.errors[0];
  }
  EXPECT_EQ(Depth(root.GetTransform()), c.depth);
  EXPECT_EQ(Count(root.GetTransform()), c.objects);
}

// The root may have 64 levels below it, so 65 levels is the deepest tree that fits, and the chain
// of 20000 is cut to the same 65. The object limit includes the root: of 5001 objects 4096 are
// kept, which is the root and 4095 children. The last argument names each test after its case, and
// gtest wants such names without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Template, TemplateLimits,
    ::testing::Values(
        LimitCase{"TwentyThousandDeep", ChainOf, 20000, "children: objects nested more than 64 deep; the deeper ones are left out", 65, 65},
        LimitCase{"SixtyFiveDeepIsFine", ChainOf, 65, "", 65, 65},
        LimitCase{"FiveThousandSiblings", Siblings, 5000, "children: more than 4096 objects in one template; the rest are left out", 2, 4096}),
    [](const ::testing::TestParamInfo<LimitCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(TemplateTest, AWholeSceneCannotBeNested) {
  // Other tests nest this same file without trouble; the mark alone is what makes it refused here.
  assets.MarkWholeScene("templates/bed.json");
  TemplateAsset asset;
  asset.path = "levels/nesting.json";
  asset.root = {{"name", "Level"}, {"children", nlohmann::json::array({{{"name", "Main"}, {"template", "templates/bed.json"}}})}};
  BuildReport report;
  SceneObject& root = engine::Instantiate(scene, assets, asset, nullptr, &report);
  EXPECT_EQ(report.errors,
            Strings{"levels/nesting.json: Level/Main: template: \"templates/bed.json\" is a whole scene; it cannot be nested in another template"});
  // Level and Main: the refused node is still made as a plain object, but nothing from the bed
  // file is put under it.
  EXPECT_EQ(Count(root.GetTransform()), 2);
}

TEST_F(TemplateTest, ADeeplyNestedValueInAnOverrideIsRefusedWithoutRecursing) {
  // Valid JSON, nested 200000 lists deep. Code that went down through it by recursion, even just
  // to copy or print it, could run out of stack.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  TemplateAsset asset;
  asset.path = "levels/deep.json";
  asset.root = nlohmann::json::parse(
      R"({"name": "Level", "children": [{"name": "Bed", "template": "templates/bed.json",
          "overrides": [{"path": "Pillow", "position": )" + deep + "}]}]}");
  BuildReport report;
  engine::Instantiate(scene, assets, asset, nullptr, &report);
  // The outermost list has one entry and not three, so the value can be refused without looking
  // further in. The message names the overridden object by its full path, Level/Bed/Pillow, and
  // does not print the value.
  EXPECT_EQ(report.errors, Strings{"levels/deep.json: Level/Bed/Pillow: position: expected a list of 3 numbers"});
}

}  // namespace
