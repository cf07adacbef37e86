#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/frame/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TempFolder.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

/// A bubble and a panel written the way level content writes them.
class UiContent : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiComponents();
    RegisterAnimComponents();
    std::filesystem::create_directories(root_ / "sprites");
    const unsigned char pixels[4 * 4 * 4] = {};
    stbi_write_png((root_ / "sprites" / "sad.png").string().c_str(), 4, 4, 4, pixels, 4 * 4);
    Write("face.json", R"({ "states": [ { "name": "Idle" } ] })");
    Write("panel.json", R"({ "name": "Hud", "children": [
      { "name": "Canvas", "components": [ { "type": "Canvas", "sortingOrder": 3 } ], "children": [
        { "name": "Panel", "components": [
            { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "FadeGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": true },
            { "type": "Image", "sprite": { "asset": "sprites/sad.png" }, "color": [1, 1, 1, 0.5],
              "imageType": "Filled" } ],
          "children": [
            { "name": "Label", "components": [
                { "type": "UiRect", "sizeDelta": [400, 80] },
                { "type": "TextLabel", "text": "Level 1", "fontSize": 60, "alignment": "Right" } ] },
            { "name": "Bar", "components": [
                { "type": "UiRect", "sizeDelta": [400, 40] },
                { "type": "Slider", "maxValue": 10, "value": 5, "fillRect": { "ref": "Canvas/Panel/Bar/Fill", "component": "UiRect" } } ],
              "children": [ { "name": "Fill", "components": [ { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1] } ] } ] },
            { "name": "Next", "components": [
                { "type": "UiRect" },
                { "type": "Button", "target": { "ref": "." }, "component": "GameManager", "method": "NextLevel" } ] } ] } ] },
      { "name": "Bubble", "components": [
          { "type": "Canvas", "renderMode": "WorldSpace", "pixelsPerUnit": 200 },
          { "type": "LookAtConstraint", "roll": 0.01 },
          { "type": "Animator", "controller": { "asset": "face.json" } } ] } ] })");
  }
  void Write(const std::string& name, const std::string& text) { folder_.Write(name, text); }
  TempFolder folder_;
  const std::filesystem::path& root_ = folder_.Path();
};

TEST_F(UiContent, EveryFieldLoadsFromATemplate) {
  Scene scene;
  Assets assets(root_);
  std::string error;
  auto asset = assets.Load<TemplateAsset>("panel.json", error);
  ASSERT_TRUE(asset) << error;
  BuildReport report;
  SceneObject& hud = Instantiate(scene, assets, *asset, nullptr, &report);
  // Reports each build error on its own without stopping, so one run shows all the fields that
  // failed to load.
  for (const auto& e : report.errors) ADD_FAILURE() << e;

  Canvas* canvas = scene.Find("Hud/Canvas")->GetComponent<Canvas>();
  EXPECT_EQ(canvas->sortingOrder, 3);
  SceneObject* panel = scene.Find("Hud/Canvas/Panel");
  EXPECT_EQ(panel->GetComponent<UiRect>()->anchorMax, glm::vec2(1, 1));
  FadeGroup* group = panel->GetComponent<FadeGroup>();
  // Read through the accessors, which have to reflect the loaded fields without a frame having
  // been run.
  EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
  EXPECT_FALSE(group->Interactable());
  Image* image = panel->GetComponent<Image>();
  ASSERT_TRUE(image->Sprite());
  EXPECT_EQ(image->Sprite()->width, 4);
  EXPECT_EQ(image->type, Image::Type::Filled);
  TextLabel* label = scene.Find("Hud/Canvas/Panel/Label")->GetComponent<TextLabel>();
  EXPECT_EQ(label->Text(), "Level 1");
  EXPECT_EQ(label->alignment, TextLabel::Alignment::Right);
  Slider* slider = scene.Find("Hud/Canvas/Panel/Bar")->GetComponent<Slider>();
  // The value 5 in a range up to 10 is half. The same half must reach the fill's anchor below,
  // replacing the 1 that the JSON gives for anchorMax.
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);
  // Stops here if the reference wasn't resolved, since the next line goes through it.
  ASSERT_TRUE(slider->fillRect);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
  Button* button = scene.Find("Hud/Canvas/Panel/Next")->GetComponent<Button>();
  EXPECT_EQ(button->target.Get(), &hud);
  EXPECT_EQ(button->method, "NextLevel");
  EXPECT_FALSE(button->IsInteractable());  // its group is not interactable
  SceneObject* bubble = scene.Find("Hud/Bubble");
  EXPECT_TRUE(bubble->GetComponent<Canvas>()->IsWorldSpace());
  EXPECT_FLOAT_EQ(bubble->GetComponent<LookAtConstraint>()->Roll(), 0.01f);
  // The only state in face.json, entered without any call to start it.
  EXPECT_EQ(bubble->GetComponent<Animator>()->CurrentState(), "Idle");
}

TEST_F(UiContent, RegisteredUnderTheirContentNames) {
  // These strings are the "type" values used in content, so renaming a component breaks existing
  // templates even if the code still builds.
  for (const char* name : {"Canvas", "UiRect", "FadeGroup", "TextLabel", "Image", "Slider", "Button", "Animator",
                           "LookAtConstraint"}) {
    EXPECT_TRUE(TypeRegistry::Global().Has(name)) << name;
  }
}

}  // namespace
}  // namespace engine
