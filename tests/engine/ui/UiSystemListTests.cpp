// The UI system keeps its own lists of canvases and sliders; draw order and
// what is drawn must still follow the scene as it changes.

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace engine {
namespace {

/// A screen canvas root with one coloured image.
Canvas& ColouredCanvas(test::UiTestScene& ui, const char* name, glm::vec4 colour, Transform* parent = nullptr) {
  SceneObject& root = ui.scene.CreateObject(name, parent);
  Canvas& canvas = root.AddComponent<Canvas>();
  SceneObject& item = ui.scene.CreateObject("Item", &root.GetTransform());
  item.AddComponent<UiRect>();
  item.AddComponent<Image>().color = colour;
  return canvas;
}

// Each canvas in these tests carries its own red value, so this list reads as the order in which
// the canvases were drawn.
std::vector<float> Reds(const UiDrawList& list) {
  std::vector<float> out;
  for (const UiDrawItem& item : list.items) out.push_back(item.color.x);
  return out;
}

TEST(UiSystemLists, EqualCanvasesDrawInSceneOrderAsTheSceneChanges) {
  test::UiTestScene ui;
  // Switches off the fixture's own canvas, so only the canvases made below take part.
  ui.canvas.SetEnabled(false);
  Canvas& a = ColouredCanvas(ui, "A", {0.1f, 0, 0, 1});
  ColouredCanvas(ui, "B", {0.2f, 0, 0, 1});
  // Made last but placed under A, so creation order (0.1, 0.2, 0.3) and scene order (0.1, 0.3,
  // 0.2) differ and the check can tell them apart.
  ColouredCanvas(ui, "Nested", {0.3f, 0, 0, 1}, &a.GetTransform());
  ui.Frame();
  EXPECT_EQ(Reds(ui.list), (std::vector<float>{0.1f, 0.3f, 0.2f})) << "parents before children, roots in order";
  ui.scene.Find("B")->GetTransform().SetSiblingIndex(0);
  ui.Frame();
  EXPECT_EQ(Reds(ui.list), (std::vector<float>{0.2f, 0.1f, 0.3f}));
  // Nested sits under A and must vanish with it, leaving only B's 0.2.
  a.GetSceneObject().SetActive(false);
  ui.Frame();
  EXPECT_EQ(Reds(ui.list), (std::vector<float>{0.2f}));
  // A return, a removal and an addition all fall between two frames, and the next draw must
  // reflect all three.
  a.GetSceneObject().SetActive(true);
  ui.scene.Destroy(*ui.scene.Find("B"));
  ColouredCanvas(ui, "Late", {0.4f, 0, 0, 1});
  ui.Frame();
  EXPECT_EQ(Reds(ui.list), (std::vector<float>{0.1f, 0.3f, 0.4f}));
}

TEST(UiSystemLists, SlidersUnderAnInactiveParentAreLeftAlone) {
  test::UiTestScene ui;
  SceneObject& holder = ui.Rect("Holder", {0, 0}, {400, 40});
  SceneObject& bar = ui.Rect("Bar", {0, 0}, {400, 40}, &holder);
  UiRect& fill = *ui.Rect("Fill", {0, 0}, {0, 0}, &bar).GetComponent<UiRect>();
  Slider& slider = bar.AddComponent<Slider>();
  slider.fillRect = &fill;
  slider.maxValue = 10.0f;
  slider.value = 5.0f;
  ui.Frame();
  // Value 5 with a maximum of 10 puts the fill's right anchor at 5 / 10 = 0.5.
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.5f);
  holder.SetActive(false);
  // Changed while the parent is inactive: the fill must stay at 0.5, then reach 8 / 10 = 0.8 on
  // the first frame after the parent returns.
  slider.value = 8.0f;
  ui.Frame();
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.5f);
  holder.SetActive(true);
  ui.Frame();
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.8f);
}

TEST(UiSystemLists, LabelsRedrawnEveryFrameKeepTheirText) {
  test::UiTestScene ui;
  TextLabel& hint = ui.Rect("Hint", {0, 0}, {400, 40}).AddComponent<TextLabel>();
  hint.text = "Put his <b>head</b> on the pillow, gently";
  TextLabel& coins = ui.Rect("Coins", {0, 50}, {400, 40}).AddComponent<TextLabel>();
  coins.text = "100";
  for (int frame = 0; frame < 3; ++frame) {
    ui.Frame();
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(ui.list.items.size(), 2u);
    EXPECT_EQ(ui.list.items[0].text, "Put his head on the pillow, gently") << frame;
    EXPECT_EQ(ui.list.items[1].text, "100") << frame;
  }
  // An emptied label gives no draw item, so the coin label moves from index 1 to index 0.
  hint.text = "";
  coins.text = "A much longer text than the coin count was";
  ui.Frame();
  ASSERT_EQ(ui.list.items.size(), 1u);
  EXPECT_EQ(ui.list.items[0].text, "A much longer text than the coin count was");
}

}  // namespace
}  // namespace engine
