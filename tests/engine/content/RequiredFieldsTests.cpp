#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentChecker.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/JsonReader.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/TempFolder.h"

namespace {

using contenttest::SpeedData;
using nlohmann::json;

/// A prop that uses some of its references without looking (marked
/// required) and one it tests first; `source` may name an object or a
/// template.
class Watcher : public engine::Behaviour {
  RAGNAP_COMPONENT(Watcher)

 public:
  engine::Ref<engine::Transform> target;
  engine::AssetRef<SpeedData> data;
  engine::ObjectOrTemplate source;
  engine::Ref<engine::SceneObject> optional;
  static int& Woken() {
    static int woken = 0;
    return woken;
  }

  void Reflect(engine::FieldVisitor& v) override {
    v.Visit("target", target, engine::kRequired);
    v.Visit("data", data, engine::kRequired);
    v.Visit("source", source, engine::kRequired);
    v.Visit("optional", optional);
  }
  void Awake() override { ++Woken(); }
};

class RequiredFieldsTest : public ::testing::Test {
 protected:
  RequiredFieldsTest() : assets(contenttest::FixtureRoot()) {
    engine::TypeRegistry::Global().Register<Watcher>();
    scene.SetAssets(&assets);
    Watcher::Woken() = 0;
  }
  /// A level whose "Prop" child carries a Watcher with `fields`.
  static engine::TemplateAsset Level(json fields) {
    fields["type"] = "Watcher";
    return {"levels/test.json",
            {{"name", "Level"},
             {"children", json::array({{{"name", "Pop"}, {"active", false}},
                                       {{"name", "Shelf"},
                                        {"children", json::array({{{"name", "Prop"},
                                                                   {"components", json::array({fields})}}})}}})}}};
  }
  static json Complete() {
    return {{"target", {{"ref", "Pop"}}}, {"data", "data/speed.json"}, {"source", {{"ref", "Pop"}}}};
  }
  Watcher& Built(const engine::TemplateAsset& asset, engine::BuildReport& report) {
    engine::SceneObject& root = engine::Instantiate(scene, assets, asset, nullptr, &report);
    return *root.GetComponentInChildren<Watcher>(true);
  }

  engine::Assets assets;
  engine::Scene scene;
};

TEST_F(RequiredFieldsTest, ACopySourceIsReadAsAnObjectOrATemplateAndNothingElse) {
  struct Case {
    const char* name;
    json value;
    bool object;
    bool asset;
    const char* error;  // empty: none
  };
  const Case cases[] = {
      {"object", {{"ref", "Pop"}}, true, false, ""},
      {"path", "templates/bed.json", false, true, ""},
      {"asset key", {{"asset", "templates/bed.json"}}, false, true, ""},
      {"null", nullptr, false, false, ""},
      {"number", 3,  false, false,
       "levels/test.json: Level/Shelf/Prop: Watcher.source: expected { \"ref\": \"path\" } for an object of this tree, "
       "a content path (\"dir/file.json\") or null, got an integer"},
  };
  for (const Case& c : cases) {
    json fields = Complete();
    fields["source"] = c.value;
    engine::BuildReport report;
    Watcher& w = Built(Level(fields), report);
    EXPECT_EQ(static_cast<bool>(w.source.object), c.object) << c.name;
    EXPECT_EQ(static_cast<bool>(w.source.asset), c.asset) << c.name;
    if (c.object) {
      EXPECT_EQ(w.source.object->GetSceneObject().Name(), "Pop") << c.name;
    }
    if (*c.error) {
      ASSERT_EQ(report.errors.size(), 1u) << c.name;
      EXPECT_EQ(report.errors[0], c.error) << c.name;
    } else {
      EXPECT_TRUE(report.Ok()) << c.name << ": " << report.errors[0];
    }
  }
}

TEST_F(RequiredFieldsTest, ACopySourceIsWrittenAndCopiedInTheFormItHolds) {
  for (const json& value : {json{{"ref", "Pop"}}, json("templates/bed.json")}) {
    json fields = Complete();
    fields["source"] = value;
    engine::BuildReport report;
    Watcher& w = Built(Level(fields), report);
    ASSERT_TRUE(report.Ok()) << report.errors[0];
    const json written = engine::WriteFields(w);
    const json expected = value.is_string() ? value : json{{"ref", "Level/Pop"}};
    EXPECT_EQ(written["source"], expected) << value;
    // A copy of the whole level points into the copy, or shares the template.
    engine::SceneObject& copy = engine::Clone(w.GetTransform().Root().GetSceneObject());
    const Watcher& twin = *copy.GetComponentInChildren<Watcher>(true);
    if (value.is_string()) {
      EXPECT_EQ(twin.source.asset.Get(), w.source.asset.Get());
      EXPECT_FALSE(twin.source.object);
    } else {
      ASSERT_TRUE(twin.source.object);
      EXPECT_EQ(&twin.source.object->Root(), &copy.GetTransform()) << "into the copy, not the original";
    }
  }
}

TEST_F(RequiredFieldsTest, EachUnsetRequiredFieldIsNamedWithFileObjectAndField) {
  struct Case {
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {"target", "levels/test.json: Level/Shelf/Prop: Watcher.target: a required reference (Transform) that is not set; "
                 "the game cannot play this without it"},
      {"data", "levels/test.json: Level/Shelf/Prop: Watcher.data: a required SpeedData asset that is not set; "
               "the game cannot play this without it"},
      {"source", "levels/test.json: Level/Shelf/Prop: Watcher.source: required: an object (Transform) or a Template "
                 "asset, and neither is set; the game cannot play this without it"},
  };
  for (const Case& c : cases) {
    for (const bool asNull : {false, true}) {
      json fields = Complete();
      if (asNull) fields[c.field] = nullptr;
      else fields.erase(c.field);
      engine::BuildReport report;
      Watcher& w = Built(Level(fields), report);
      EXPECT_TRUE(report.Ok()) << c.field;
      const std::vector<std::string> missing =
          engine::MissingRequired(w.GetTransform().Root().GetSceneObject(), "levels/test.json");
      ASSERT_EQ(missing.size(), 1u) << c.field << (asNull ? " null" : " left out");
      EXPECT_EQ(missing[0], c.message);
    }
  }
  // A reference into nothing is unset too; the optional one is never asked for.
  json fields = Complete();
  fields["target"] = {{"ref", "Nowhere"}};
  engine::BuildReport report;
  Watcher& w = Built(Level(fields), report);
  EXPECT_EQ(engine::MissingRequired(w.GetTransform().Root().GetSceneObject(), "levels/test.json").size(), 1u);
}

TEST_F(RequiredFieldsTest, APlayableCopyWithAFieldMissingIsRefusedBeforeAnythingWakes) {
  std::vector<std::string> missing;
  json fields = Complete();
  fields.erase("target");
  engine::SceneObject* refused = engine::InstantiatePlayable(scene, assets, Level(fields), missing);
  EXPECT_EQ(refused, nullptr);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_NE(missing[0].find("Watcher.target"), std::string::npos) << missing[0];
  EXPECT_EQ(Watcher::Woken(), 0) << "nothing of a refused copy runs";
  scene.FlushDestroyed();
  EXPECT_TRUE(scene.Roots().empty()) << "and it is gone";

  engine::SceneObject* played = engine::InstantiatePlayable(scene, assets, Level(Complete()), missing);
  ASSERT_NE(played, nullptr);
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(Watcher::Woken(), 1);
}

TEST_F(RequiredFieldsTest, TheCheckerAsksForThemInLevelsNotInThePiecesLevelsInclude) {
  // A prop template may leave a required field to the level that includes it.
  TempFolder root;
  std::filesystem::create_directories(root / "levels");
  std::filesystem::create_directories(root / "templates");
  std::filesystem::create_directories(root / "data");
  std::filesystem::copy_file(contenttest::FixtureRoot() + "/data/speed.json", root / "data/speed.json");
  json fields = Complete();
  fields.erase("target");
  const json piece = Level(fields).root;
  std::ofstream(root / "templates/prop.json") << piece.dump();
  std::ofstream(root / "levels/open.json") << piece.dump();
  std::ofstream(root / "levels/mended.json")
      << json{{"name", "Mended"},
              {"children", json::array({{{"template", "templates/prop.json"},
                                         {"overrides", json::array({{{"path", "Shelf/Prop"},
                                                                     {"components", json::array({{{"type", "Watcher"},
                                                                                                  {"target", {{"ref", "Level/Pop"}}}}})}}})}}})}}
             .dump();
  engine::ContentChecker checker;
  checker.AddAssetKind<SpeedData>("data/");
  const engine::ContentChecker::Result result = checker.Run(root.Path());
  ASSERT_EQ(result.errors.size(), 1u) << ::testing::PrintToString(result.errors);
  EXPECT_EQ(result.errors[0],
            "levels/open.json: Level/Shelf/Prop: Watcher.target: a required reference (Transform) that is not set; "
            "the game cannot play this without it");
}

}  // namespace
