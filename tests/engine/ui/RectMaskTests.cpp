/*
 * Checks what a mask on a panel does to the images, texts and button presses of the panel's
 * children. Each test builds a MaskScene, places children in panel-relative pixels and runs a
 * frame, then reads the draw list or a call counter. Images are trimmed at the edge, texts are
 * dropped whole, and a press counts only inside the mask. The action registry is global, so the
 * scene clears it at both ends of its life.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiActions.h"

namespace engine {
namespace {

class Tally final : public Behaviour {
  RAGNAP_COMPONENT(Tally)
 public:
  void Add() { ++count; }
  int count = 0;
};

// A 200 x 100 masked panel at (100, 100); children placed around its edges.
struct MaskScene : test::UiTestScene {
  // The default initializer of panel has already run when this body starts, so the mask can be
  // added here.
  MaskScene() {
    UiActions::Clear();
    UiActions::Register<Tally>("Add", &Tally::Add);
    panel.AddComponent<RectMask>();
  }
  ~MaskScene() { UiActions::Clear(); }
  SceneObject& panel = Rect("Panel", {100, 100}, {200, 100});
  // Returns null when no item carries the text. The pointer goes into list.items, so look it up
  // again after each frame.
  const UiDrawItem* Find(const char* text) const {
    for (const auto& item : list.items) {
      if (item.text == text) return &item;
    }
    return nullptr;
  }
};

TEST(RectMask, ImagesAreCutAtTheEdgeWithTheirTextureCoordinates) {
  MaskScene s;
  // Half of it hangs below the panel's bottom edge (y 200).
  s.Rect("Half", {50, 50}, {100, 100}, &s.panel).AddComponent<Image>().sprite =
      AssetRef<Texture>(std::make_shared<Texture>(), "t.png");
  s.Rect("Out", {0, 150}, {50, 50}, &s.panel).AddComponent<Image>();
  s.Rect("In", {10, 10}, {20, 20}, &s.panel).AddComponent<Image>();
  s.Frame();
  ASSERT_EQ(s.list.items.size(), 2u) << "the one wholly outside is left out";
  const UiDrawItem& half = s.list.items[0];
  EXPECT_NEAR(half.min.y, 150.0f, 1e-3f);
  EXPECT_NEAR(half.max.y, 200.0f, 1e-3f);
  EXPECT_NEAR(half.uvMax.y, 0.5f, 1e-4f);
  EXPECT_NEAR(half.uvMax.x, 1.0f, 1e-4f);
  EXPECT_NEAR(s.list.items[1].min.x, 110.0f, 1e-3f) << "inside: untouched";
}

TEST(RectMask, TextShowsOnlyWhenItFitsAndWithoutAMaskNothingIsCut) {
  MaskScene s;
  s.Rect("A", {10, 10}, {100, 40}, &s.panel).AddComponent<TextLabel>().SetText("fits");
  // Spans y 180 to 220 while the mask ends at 200, so the whole text is dropped.
  s.Rect("B", {10, 80}, {100, 40}, &s.panel).AddComponent<TextLabel>().SetText("overhangs");
  s.Rect("Free", {900, 900}, {100, 40}).AddComponent<TextLabel>().SetText("unmasked");
  s.Frame();
  EXPECT_NE(s.Find("fits"), nullptr);
  EXPECT_EQ(s.Find("overhangs"), nullptr);
  EXPECT_NE(s.Find("unmasked"), nullptr);
  // The panel grows: the text fits again.
  s.panel.GetComponent<UiRect>()->sizeDelta = {200, 300};
  s.Frame();
  EXPECT_NE(s.Find("overhangs"), nullptr);
}

TEST(RectMask, PressesOutsideTheMaskMissTheButtonsBelow) {
  MaskScene s;
  SceneObject& main = s.scene.CreateObject("Main");
  Tally& tally = main.AddComponent<Tally>();
  // Covers (120, 160) to (220, 260), straddling the mask's bottom edge at y 200.
  SceneObject& button = s.Rect("Button", {20, 60}, {100, 100}, &s.panel);
  button.AddComponent<Image>();
  Button& b = button.AddComponent<Button>();
  b.target = &main;
  b.component = "Tally";
  b.method = "Add";
  s.PressAt({150, 250});  // on the button, below the panel
  s.Frame();
  EXPECT_EQ(tally.count, 0);
  s.PressAt({150, 180});  // on the button, inside the panel
  s.Frame();
  EXPECT_EQ(tally.count, 1);
}

}  // namespace
}  // namespace engine
