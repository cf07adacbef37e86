/*
 * Checks the "overrides" list that a node with a nested template may carry. One test loads a
 * fixture and looks at an object changed deep inside the nested tree. The other writes faulty
 * lists as inline JSON and compares the messages; these go through Build, which instantiates them
 * in the fixture's scene and gathers the faults in a BuildReport.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/scene/Scene.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace {

using contenttest::Holder;

class TemplateOverrideTest : public ::testing::Test {
 protected:
  TemplateOverrideTest() : assets(contenttest::FixtureRoot()) { contenttest::RegisterTestComponents(); }

  // Wraps bare JSON in a TemplateAsset under a made-up path, which then opens each error message.
  // Nested templates are still read from the fixtures folder through `assets`. The asset ends with
  // this call, while the built tree stays in the scene.
  engine::SceneObject& Build(const nlohmann::json& root, engine::BuildReport& report) {
    engine::TemplateAsset asset;
    asset.path = "inline.json";
    asset.root = root;
    return engine::Instantiate(scene, assets, asset, nullptr, &report);
  }

  engine::Assets assets;
  engine::Scene scene;
};

TEST_F(TemplateOverrideTest, ChangeAnObjectDeepInsideANestedTemplate) {
  std::string error;
  auto asset = assets.Load<engine::TemplateAsset>("templates/bedroom.json", error);
  ASSERT_TRUE(asset) << error;
  engine::BuildReport report;
  engine::SceneObject& room = engine::Instantiate(scene, assets, *asset, nullptr, &report);
  // The streamed part is evaluated only when the check fails, so the empty list of a good build is
  // never indexed.
  EXPECT_TRUE(report.Ok()) << report.errors[0];
  engine::SceneObject& pillow = room.GetTransform().Find("Bed/Pillow")->GetSceneObject();
  EXPECT_EQ(pillow.Tag(), "Soft");
  EXPECT_EQ(pillow.GetTransform().LocalPosition(), glm::vec3(0, 0.75f, 0));
  ASSERT_EQ(pillow.GetComponents<Holder>().size(), 1u) << "the override sets the existing component's fields";
  const Holder& holder = *pillow.GetComponent<Holder>();
  EXPECT_EQ(holder.label, "goose");
  // "." in bed.json is the bed itself.
  EXPECT_EQ(holder.peer.Get(), room.GetTransform().Find("Bed")->GetSceneObject().GetComponent<Holder>())
      << "fields the override does not name keep the template's values";
  EXPECT_EQ(holder.target.Get(), room.GetTransform().Find("Lamp") ? &room.GetTransform().Find("Lamp")->GetSceneObject()
                                                                 : nullptr)
      << "references in an override are relative to the outer template";
  EXPECT_NE(pillow.GetComponent<contenttest::Sleeper>(), nullptr) << "a type the object lacks is added";
}

TEST_F(TemplateOverrideTest, FaultsAreReported) {
  struct Case {
    nlohmann::json overrides;
    const char* message;
  };
  const Case cases[] = {
      {{{{"path", "Blanket"}}}, "inline.json: Root/Bed: overrides: no object \"Blanket\" in the nested template"},
      {{{{"tag", "x"}}}, "inline.json: Root/Bed: overrides: each override is an object with a \"path\" inside the nested template"},
      {{{{"path", "Pillow"}, {"children", nlohmann::json::array()}}},
       "inline.json: Root/Bed: overrides: an override changes an object; it cannot add children or templates"},
      {"Pillow", "inline.json: Root/Bed: overrides: expected a list of { \"path\": ..., ... }"},
  };
  for (const Case& c : cases) {
    engine::BuildReport report;
    // Each faulty value is placed on a child named Bed under Root, which is why the expected
    // messages say Root/Bed.
    Build({{"name", "Root"}, {"children", {{{"template", "templates/bed.json"}, {"name", "Bed"}, {"overrides", c.overrides}}}}},
          report);
    // One fault must give one message; the test also stops here rather than index an empty list.
    ASSERT_EQ(report.errors.size(), 1u) << c.message;
    EXPECT_EQ(report.errors[0], c.message);
  }
  engine::BuildReport report;
  // Even an empty list is a fault on a node that nests no template.
  Build({{"name", "Root"}, {"overrides", nlohmann::json::array()}}, report);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_EQ(report.errors[0], "inline.json: Root: overrides: only a node with a \"template\" has overrides");
}

}  // namespace
