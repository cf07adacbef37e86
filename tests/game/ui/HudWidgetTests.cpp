#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../GameFixture.h"
#include "engine/content/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/ui/ChestFill.h"
#include "game/ui/GameUI.h"
#include "game/ui/ProgressSlide.h"
#include "game/ui/ProgressStage.h"
#include "game/ui/UnlockUI.h"

namespace game::testing {
namespace {

using nlohmann::json;

/// Widgets built from content into the running game's canvas, so their
/// fields come in through the same loading as the shipped scene's.
class HudWidgetTest : public GameFixture {
 protected:
  void SetUp() override { Boot(); }
  // The report turns a misspelt field or a broken reference into a test failure carrying the first
  // error, instead of a widget that quietly lacks a part.
  engine::SceneObject& Build(json root) {
    engine::TemplateAsset asset{"test/widget.json", std::move(root)};
    engine::BuildReport report;
    engine::SceneObject& made = engine::Instantiate(runtime->Scene(), runtime->Assets(), asset,
                                                    runtime->Main().GetTransform().Find("Canvas"), &report);
    EXPECT_TRUE(report.Ok()) << (report.errors.empty() ? "" : report.errors[0]);
    Frame();  // first frame: Start runs
    return made;
  }
  template <class T>
  T& Part(engine::SceneObject& root, const char* path) {
    return *root.GetTransform().Find(path)->GetSceneObject().GetComponent<T>();
  }
  // Makes a child with a UiRect and one further component. A braced list of pairs that start with
  // a string becomes a JSON object, so json::array is spelled out where a list is meant. The name
  // is copied into the result, which lets Images pass a temporary string.
  static json Leaf(const char* name, json component) {
    return {{"name", name}, {"components", json::array({{{"type", "UiRect"}}, component})}};
  }
  static json Images(int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i) list.push_back(Leaf(("S" + std::to_string(i)).c_str(), {{"type", "Image"}}));
    return list;
  }
  // The paths are relative to the widget, so its content needs a child named Stages that holds
  // Images(n) with at least as many entries: StageRefs(3) points at Stages/S0 to Stages/S2.
  static json StageRefs(int n) {
    json refs = json::array();
    for (int i = 0; i < n; ++i) refs.push_back({{"ref", "Stages/S" + std::to_string(i)}, {"component", "Image"}});
    return refs;
  }
  const engine::Texture* Sprite(const char* path) {
    std::string error;
    return runtime->Assets().Load<engine::Texture>(path, error).get();
  }
};

TEST_F(HudWidgetTest, SettingsPanelShrinksToAThirdAndTwoQuickClicksEndFull) {
  // A width of 200 and a height of 600 tell the axes apart: collapsing gives 600 / 3 = 200 in
  // height and must leave the width at 200.
  engine::SceneObject& hud = Build(
      {{"name", "Hud"},
       {"components", json::array({{{"type", "GameUI"},
                                    {"settingsHolder", {{"ref", "Settings"}, {"component", "UiRect"}}}}})},
       {"children", json::array({{{"name", "Settings"},
                                  {"components", json::array({{{"type", "UiRect"}, {"sizeDelta", {200, 600}}}})}}})}});
  GameUI& ui = *hud.GetComponent<GameUI>();
  engine::UiRect& panel = Part<engine::UiRect>(hud, "Settings");
  EXPECT_EQ(ui.SettingsSizeDelta(), glm::vec2(200, 600));
  EXPECT_FALSE(ui.SettingsToggle());
  ui.ToggleSettingsButtonClick();
  EXPECT_TRUE(ui.SettingsToggle());
  // Partway through the tween, so the height has to lie strictly between its two ends.
  Seconds(0.1f);
  EXPECT_GT(panel.SizeDelta().y, 200.0f) << "tweened, not snapped";
  EXPECT_LT(panel.SizeDelta().y, 600.0f);
  Seconds(0.3f);
  EXPECT_NEAR(panel.SizeDelta().y, 200.0f, 1e-3f);
  EXPECT_NEAR(panel.SizeDelta().x, 200.0f, 1e-3f);
  // Four clicks with no frame between them, so each arrives before the last one's tween has moved.
  // The end height must come from the full size and the toggle, not from the height at the moment
  // of the click, or repeated clicks would shrink the panel further.
  ui.ToggleSettingsButtonClick();
  ui.ToggleSettingsButtonClick();
  ui.ToggleSettingsButtonClick();
  ui.ToggleSettingsButtonClick();
  Seconds(0.5f);
  EXPECT_NEAR(panel.SizeDelta().y, 200.0f, 1e-3f) << "an even number of clicks from collapsed: collapsed";
  // An odd number of clicks from collapsed ends open, at the full 600.
  ui.ToggleSettingsButtonClick();
  ui.ToggleSettingsButtonClick();
  ui.ToggleSettingsButtonClick();
  Seconds(0.5f);
  EXPECT_NEAR(panel.SizeDelta().y, 600.0f, 1e-3f);
  // From the start, two quick clicks end at full height.
  ui.ToggleSettingsButtonClick();
  ui.ToggleSettingsButtonClick();
  Seconds(0.5f);
  EXPECT_NEAR(panel.SizeDelta().y, 600.0f, 1e-3f);
}

TEST_F(HudWidgetTest, ProgressStageIgnoresOutOfRangeUntilAValueAndNeverEmpties) {
  engine::SceneObject& root = Build({{"name", "Stage"},
                                     {"components", json::array({{{"type", "ProgressStage"},
                                                                  {"filledStageSprite", "sprites/face_sleep.png"},
                                                                  {"stages", StageRefs(3)}}})},
                                     {"children", json::array({{{"name", "Stages"}, {"children", Images(3)}}})}});
  ProgressStage& stage = *root.GetComponent<ProgressStage>();
  auto filled = [&](int i) {
    return Part<engine::Image>(root, ("Stages/S" + std::to_string(i)).c_str()).Sprite().Get() ==
           Sprite("sprites/face_sleep.png");
  };
  // Nothing is stored yet, so there is no value to fall back on and no stage is filled.
  stage.SetProgressStageValue(0);
  EXPECT_EQ(stage.GetProgressStageValue(), 0);
  EXPECT_FALSE(filled(0));
  // The value is a count, not an index: 2 fills S0 and S1 and leaves S2.
  stage.SetProgressStageValue(2);
  EXPECT_TRUE(filled(0) && filled(1));
  EXPECT_FALSE(filled(2));
  // Empties S0 behind the widget's back, so that the out-of-range 0 below can be seen to apply the
  // stored 2 again and not merely to be ignored.
  Part<engine::Image>(root, "Stages/S0").SetSprite({});
  stage.SetProgressStageValue(0);
  EXPECT_EQ(stage.GetProgressStageValue(), 2);
  EXPECT_TRUE(filled(0)) << "refilled";
  EXPECT_FALSE(filled(2));
  // Filling just adds: 1 sets S0 and does not touch S1, which keeps its sprite from the earlier 2.
  stage.SetProgressStageValue(1);
  EXPECT_TRUE(filled(1)) << "a lower value leaves stage 1 filled";
}

TEST_F(HudWidgetTest, ChestFillStagesAndFillWithOutOfRangeReapplied) {
  engine::SceneObject& root = Build(
      {{"name", "Chest"},
       {"components", json::array({{{"type", "ChestFill"},
                                    {"progressSlider", {{"ref", "Bar"}, {"component", "Image"}}},
                                    {"stageDoneSprite", "sprites/face_sleep.png"},
                                    {"currentStageSprite", "sprites/face_sad.png"},
                                    {"stages", StageRefs(3)}}})},
       {"children", json::array({Leaf("Bar", {{"type", "Image"}, {"imageType", "Filled"}, {"fillAmount", 0.0}}),
                                 {{"name", "Stages"}, {"children", Images(3)}}})}});
  ChestFill& chest = *root.GetComponent<ChestFill>();
  engine::Image& bar = Part<engine::Image>(root, "Bar");
  auto sprite = [&](int i) { return Part<engine::Image>(root, ("Stages/S" + std::to_string(i)).c_str()).Sprite().Get(); };
  const engine::Texture* done = Sprite("sprites/face_sleep.png");
  const engine::Texture* current = Sprite("sprites/face_sad.png");

  // Unlike in ProgressStage, 0 is a valid value here.
  chest.SetChestFillProgressValue(0);
  EXPECT_EQ(sprite(0), current) << "with nothing won, the first stage is the current one";
  // Stages below the value are done and the one at that index is current: 2 makes S0 and S1 done
  // and S2 current, with the bar at 2 * 0.33 = 0.66.
  chest.SetChestFillProgressValue(2);
  Seconds(0.2f);
  EXPECT_NEAR(bar.FillAmount(), 0.66f, 1e-4f);
  EXPECT_EQ(sprite(0), done);
  EXPECT_EQ(sprite(1), done);
  EXPECT_EQ(sprite(2), current);
  // Beyond the three stages, so the stored 2 stays.
  chest.SetChestFillProgressValue(5);
  EXPECT_EQ(chest.GetChestFillProgressValue(), 2) << "kept and re-applied";
  // At 3 every stage is done and no index is left for a current one.
  chest.SetChestFillProgressValue(3);
  Seconds(0.2f);
  EXPECT_NEAR(bar.FillAmount(), 0.99f, 1e-4f) << "three stages fill to 0.99";
  EXPECT_EQ(sprite(2), done);
}

TEST_F(HudWidgetTest, UnlockMeterReadsPercentagesAndCountsNearlyFullAsUnlocked) {
  struct Case {
    float value;
    const char* label;
    float fill;
    bool unlocked;
  };
  // Values above 1 are percentages and the rest are fractions: 50 and 0.5 both read "% 50", while
  // 1.0 is full and not one percent. The label drops decimals, so 0.257 gives 25 while the fill
  // keeps 0.257. 0.995 already counts as full, so it shows 100 and unlocks.
  const Case cases[] = {
      {50.0f, "% 50", 0.5f, false}, {0.995f, "% 100", 1.0f, true}, {0.5f, "% 50", 0.5f, false},
      {1.0f, "% 100", 1.0f, true},  {0.0f, "% 0", 0.0f, false},    {0.257f, "% 25", 0.257f, false},
  };
  for (const Case& c : cases) {
    // The test framework runs SetUp once per test, so each case resets and boots again by hand;
    // otherwise stored progress and earlier widgets would carry over.
    Reset();
    SetUp();
    engine::SceneObject& root = Build(
        {{"name", "Unlock"},
         {"components", json::array({{{"type", "UnlockUI"},
                                      {"itemIcon", {{"ref", "Icon"}, {"component", "Image"}}},
                                      {"unlockPercentageText", {{"ref", "Label"}, {"component", "TextLabel"}}},
                                      {"unlockedTextHolder", {{"ref", "Unlocked"}}}}})},
         {"children",
          json::array({Leaf("Icon", {{"type", "Image"}, {"imageType", "Filled"}, {"fillAmount", 0.0}}),
                       Leaf("Label", {{"type", "TextLabel"}}),
                       {{"name", "Unlocked"}, {"active", false}}})}});
    UnlockUI& unlock = *root.GetComponent<UnlockUI>();
    unlock.SetUnlockItemProgressValue(c.value);
    // Waits for the icon's fill, which starts at 0 in the content, to reach its end.
    Seconds(0.2f);
    EXPECT_EQ(Part<engine::TextLabel>(root, "Label").Text(), c.label) << c.value;
    EXPECT_NEAR(Part<engine::Image>(root, "Icon").FillAmount(), c.fill, 1e-4f) << c.value;
    EXPECT_EQ(root.GetTransform().Find("Unlocked")->GetSceneObject().ActiveSelf(), c.unlocked) << c.value;
    // A negative value keeps and re-applies the stored progress.
    unlock.SetUnlockItemProgressValue(-1.0f);
    EXPECT_EQ(Part<engine::TextLabel>(root, "Label").Text(), c.label) << c.value << " then -1";
  }
}

TEST_F(HudWidgetTest, ProgressSlideTweensItsValueAndLabelsTheNextLevel) {
  engine::SceneObject& root = Build(
      {{"name", "Slide"},
       {"components", json::array({{{"type", "ProgressSlide"},
                                    {"progressSlider", {{"ref", "Bar"}, {"component", "Slider"}}},
                                    {"currentLevelText", {{"ref", "Now"}, {"component", "TextLabel"}}},
                                    {"nextLevelText", {{"ref", "Next"}, {"component", "TextLabel"}}}}})},
       {"children", json::array({Leaf("Bar", {{"type", "Slider"}}), Leaf("Now", {{"type", "TextLabel"}}),
                                 Leaf("Next", {{"type", "TextLabel"}})})}});
  // The bar is a Slider here, not a filled Image as in the chest, and its value is read back
  // through the widget.
  ProgressSlide& slide = *root.GetComponent<ProgressSlide>();
  // The next level's label is the count plus one; 9 is used so that it gains a digit.
  slide.SetProgressSlideLevelCount(9);
  EXPECT_EQ(Part<engine::TextLabel>(root, "Now").Text(), "9");
  EXPECT_EQ(Part<engine::TextLabel>(root, "Next").Text(), "10");
  slide.SetProgressSlideValue(0.8f);
  // No frame has passed since the call, so the old value must still be there.
  EXPECT_EQ(slide.GetProgressSlideValue(), 0.0f) << "a tween, not a jump";
  Seconds(0.2f);
  EXPECT_NEAR(slide.GetProgressSlideValue(), 0.8f, 1e-5f);
}

TEST_F(HudWidgetTest, LevelLabelsNameTheNextLevelEvenAtTheTopOfInt) {
  const auto labels = [](const char* type) {
    return json{{"name", type},
                {"components", json::array({{{"type", type},
                                             {"currentLevelText", {{"ref", "Now"}, {"component", "TextLabel"}}},
                                             {"nextLevelText", {{"ref", "Next"}, {"component", "TextLabel"}}}}})},
                {"children", json::array({Leaf("Now", {{"type", "TextLabel"}}), Leaf("Next", {{"type", "TextLabel"}})})}};
  };
  engine::SceneObject& slideRoot = Build(labels("ProgressSlide"));
  engine::SceneObject& stageRoot = Build(labels("ProgressStage"));
  struct Case {
    int count;
    const char* now;
    const char* next;
  };
  const Case cases[] = {{9, "9", "10"}, {2147483646, "2147483646", "2147483647"}, {2147483647, "2147483647", "2147483648"}};
  for (const Case& c : cases) {
    slideRoot.GetComponent<ProgressSlide>()->SetProgressSlideLevelCount(c.count);
    stageRoot.GetComponent<ProgressStage>()->SetProgressStageLevelCount(c.count);
    for (engine::SceneObject* root : {&slideRoot, &stageRoot}) {
      EXPECT_EQ(Part<engine::TextLabel>(*root, "Now").Text(), c.now) << root->Name();
      EXPECT_EQ(Part<engine::TextLabel>(*root, "Next").Text(), c.next) << root->Name();
    }
  }
}

}  // namespace
}  // namespace game::testing
