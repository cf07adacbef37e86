#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace engine {
namespace {

// Takes corners, not a corner and a size. The name goes into the failure message to tell table
// cases apart.
void ExpectItemRect(const UiDrawItem& item, glm::vec2 min, glm::vec2 max, const char* name) {
  EXPECT_NEAR(item.min.x, min.x, 1e-3f) << name;
  EXPECT_NEAR(item.min.y, min.y, 1e-3f) << name;
  EXPECT_NEAR(item.max.x, max.x, 1e-3f) << name;
  EXPECT_NEAR(item.max.y, max.y, 1e-3f) << name;
}

TEST(UiDrawList, SmallCanvasBackToFrontWithGroupAlpha) {
  test::UiTestScene ui;
  auto texture = std::make_shared<Texture>();
  // Children are drawn after their parent, so the expected order is panel, icon, label. The fade
  // group on the panel also reaches the children: the icon's alpha goes from 1 to 0.5.
  SceneObject& panel = ui.Rect("Panel", {100, 200}, {600, 400});
  Image& background = panel.AddComponent<Image>();
  background.color = {0.0f, 0.0f, 0.0f, 0.8f};
  panel.AddComponent<FadeGroup>().SetAlpha(0.5f);
  SceneObject& icon = ui.Rect("Icon", {50, 50}, {100, 100}, &panel);
  icon.AddComponent<Image>().SetSprite(AssetRef<Texture>(texture, "sprites/icon.png"));
  SceneObject& label = ui.Rect("Label", {200, 50}, {300, 80}, &panel);
  TextLabel& text = label.AddComponent<TextLabel>();
  text.SetText("<b>Level</b> 3");
  text.fontSize = 40.0f;
  text.alignment = TextLabel::Alignment::Left;
  ui.Frame();

  ASSERT_EQ(ui.list.items.size(), 3u);
  const UiDrawItem& back = ui.list.items[0];
  EXPECT_EQ(back.kind, UiDrawItem::Kind::Rect);
  ExpectItemRect(back, {100, 200}, {700, 600}, "panel");
  EXPECT_FLOAT_EQ(back.color.w, 0.4f);  // 0.8 * group 0.5

  const UiDrawItem& image = ui.list.items[1];
  EXPECT_EQ(image.kind, UiDrawItem::Kind::Image);
  EXPECT_EQ(image.texture, texture.get());
  // Child positions are relative to the panel: (100, 200) + (50, 50) gives (150, 250).
  ExpectItemRect(image, {150, 250}, {250, 350}, "icon");
  EXPECT_FLOAT_EQ(image.color.w, 0.5f);

  const UiDrawItem& words = ui.list.items[2];
  EXPECT_EQ(words.kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(words.text, "Level 3");
  EXPECT_FLOAT_EQ(words.fontSize, 40.0f);
  // Left alignment is carried as -1 in the item.
  EXPECT_EQ(words.alignment, -1);
  EXPECT_FALSE(words.worldSpace);
  EXPECT_EQ(ui.list.referenceSize, glm::vec2(1080.0f, 1920.0f));
}

// Three ways to vanish, each on its own object: group alpha of 0, inactive object, disabled
// component. The red one is the control that proves the frame did draw.
TEST(UiDrawList, InvisibleAndInactiveThingsAreLeftOut) {
  test::UiTestScene ui;
  SceneObject& hidden = ui.Rect("Hidden", {0, 0}, {10, 10});
  hidden.AddComponent<Image>();
  hidden.AddComponent<FadeGroup>().SetAlpha(0.0f);
  SceneObject& off = ui.Rect("Off", {0, 0}, {10, 10});
  off.AddComponent<Image>();
  off.SetActive(false);
  SceneObject& disabled = ui.Rect("Disabled", {0, 0}, {10, 10});
  disabled.AddComponent<Image>().SetEnabled(false);
  SceneObject& shown = ui.Rect("Shown", {0, 0}, {10, 10});
  shown.AddComponent<Image>().color = {1, 0, 0, 1};
  ui.Frame();
  ASSERT_EQ(ui.list.items.size(), 1u);
  EXPECT_EQ(ui.list.items[0].color, glm::vec4(1, 0, 0, 1));
}

TEST(UiDrawList, FilledImagesShowTheirShare) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    int origin;
    glm::vec2 min, max, uvMin, uvMax;
    float radial;
  };
  // Image at (0, 0) size 200 x 100, fill 0.25.
  const Case cases[] = {
      {"horizontal from left", Image::FillMethod::Horizontal, 0, {0, 0}, {50, 100}, {0, 0}, {0.25f, 1}, 1},
      {"horizontal from right", Image::FillMethod::Horizontal, 1, {150, 0}, {200, 100}, {0.75f, 0}, {1, 1}, 1},
      {"vertical from bottom", Image::FillMethod::Vertical, 0, {0, 75}, {200, 100}, {0, 0.75f}, {1, 1}, 1},
      {"vertical from top", Image::FillMethod::Vertical, 1, {0, 0}, {200, 25}, {0, 0}, {1, 0.25f}, 1},
      {"radial", Image::FillMethod::Radial360, 0, {0, 0}, {200, 100}, {0, 0}, {1, 1}, 0.25f},
  };
  for (const Case& c : cases) {
    test::UiTestScene ui;
    Image& image = ui.Rect("Bar", {0, 0}, {200, 100}).AddComponent<Image>();
    image.type = Image::Type::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(0.25f);
    ui.Frame();
    ASSERT_EQ(ui.list.items.size(), 1u) << c.name;
    const UiDrawItem& item = ui.list.items[0];
    ExpectItemRect(item, c.min, c.max, c.name);
    EXPECT_NEAR(item.uvMin.x, c.uvMin.x, 1e-6f) << c.name;
    EXPECT_NEAR(item.uvMin.y, c.uvMin.y, 1e-6f) << c.name;
    EXPECT_NEAR(item.uvMax.x, c.uvMax.x, 1e-6f) << c.name;
    EXPECT_NEAR(item.uvMax.y, c.uvMax.y, 1e-6f) << c.name;
    EXPECT_FLOAT_EQ(item.radialFill, c.radial) << c.name;
  }
}

TEST(UiDrawList, FillAmountIsClamped) {
  test::UiTestScene ui;
  Image& image = ui.Rect("Bar", {0, 0}, {200, 100}).AddComponent<Image>();
  image.SetFillAmount(1.5f);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  image.SetFillAmount(-1.0f);
  EXPECT_EQ(image.FillAmount(), 0.0f);
  // The fill amount takes effect only for the Filled type, so the type is set before the frame is
  // run.
  image.type = Image::Type::Filled;
  ui.Frame();
  EXPECT_TRUE(ui.list.items.empty());  // nothing of an empty fill is drawn
}

TEST(UiDrawList, SliderFillIsLaidOutFromItsValue) {
  test::UiTestScene ui;
  SceneObject& bar = ui.Rect("Bar", {0, 0}, {400, 40});
  SceneObject& fill = ui.scene.CreateObject("Fill", &bar.GetTransform());
  UiRect& fillRect = fill.AddComponent<UiRect>();
  fillRect.anchorMin = {0, 0};
  fillRect.anchorMax = {1, 1};
  // With no extra size, the fill's rectangle is exactly the span between its anchors, which the
  // slider moves.
  fillRect.sizeDelta = {0, 0};
  fill.AddComponent<Image>();
  Slider& slider = bar.AddComponent<Slider>();
  slider.fillRect = &fillRect;
  slider.maxValue = 10.0f;
  // No setter runs here, so the frame itself has to bring the fill up to date: 3 of 10 gives 0.3 *
  // 400 = 120 pixels.
  slider.value = 3.0f;  // written directly, as content does
  ui.Frame();
  ASSERT_EQ(ui.list.items.size(), 1u);
  ExpectItemRect(ui.list.items[0], {0, 0}, {120, 40}, "30% fill");
}

TEST(UiDrawList, CanvasesDrawWorldFirstThenBySortingOrder) {
  test::UiTestScene ui;
  ui.canvas.sortingOrder = 2;
  ui.Rect("OnMain", {0, 0}, {10, 10}).AddComponent<Image>().color = {1, 0, 0, 1};
  SceneObject& low = ui.scene.CreateObject("Low");
  // Created after the main canvas but sorted before it, so creation order can't pass for sorting
  // order.
  low.AddComponent<Canvas>().sortingOrder = -1;
  UiRect& lowRect = ui.scene.CreateObject("Item", &low.GetTransform()).AddComponent<UiRect>();
  lowRect.GetSceneObject().AddComponent<Image>().color = {0, 1, 0, 1};
  SceneObject& bubble = ui.scene.CreateObject("Bubble");
  Canvas& world = bubble.AddComponent<Canvas>();
  world.renderMode = Canvas::RenderMode::WorldSpace;
  // The highest order of the three, yet this canvas must still come first: being in world space
  // outranks the sorting order.
  world.sortingOrder = 10;
  UiRect& worldRect = ui.scene.CreateObject("Face", &bubble.GetTransform()).AddComponent<UiRect>();
  worldRect.GetSceneObject().AddComponent<Image>().color = {0, 0, 1, 1};
  ui.Frame();
  ASSERT_EQ(ui.list.items.size(), 3u);
  EXPECT_EQ(ui.list.items[0].color, glm::vec4(0, 0, 1, 1));
  EXPECT_TRUE(ui.list.items[0].worldSpace);
  EXPECT_EQ(ui.list.items[1].color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(ui.list.items[2].color, glm::vec4(1, 0, 0, 1));
}

// A world canvas marked overScene keeps its place in the scene but asks the
// backend to draw it without the depth test; an unmarked one is depth tested.
TEST(UiDrawList, WorldCanvasOverTheSceneIsMarkedSoNothingHidesIt) {
  for (const bool over : {false, true}) {
    test::UiTestScene ui;
    SceneObject& bubble = ui.scene.CreateObject("Bubble");
    Canvas& world = bubble.AddComponent<Canvas>();
    world.renderMode = Canvas::RenderMode::WorldSpace;
    world.overScene = over;
    UiRect& face = ui.scene.CreateObject("Face", &bubble.GetTransform()).AddComponent<UiRect>();
    face.GetSceneObject().AddComponent<Image>().color = {0, 0, 1, 1};
    ui.Frame();
    ASSERT_EQ(ui.list.items.size(), 1u);
    EXPECT_TRUE(ui.list.items[0].worldSpace);
    EXPECT_EQ(ui.list.items[0].overScene, over);
  }
}

TEST(UiDrawList, WorldCanvasMapsItsPixelsIntoTheScene) {
  test::UiTestScene ui;
  SceneObject& bubble = ui.scene.CreateObject("Bubble");
  bubble.GetTransform().SetPosition({2.0f, 3.0f, 0.0f});
  Canvas& world = bubble.AddComponent<Canvas>();
  world.renderMode = Canvas::RenderMode::WorldSpace;
  world.pixelsPerUnit = 100.0f;
  bubble.AddComponent<UiRect>().sizeDelta = {200, 100};
  const glm::mat4 m = world.CanvasToWorld();
  // The 1 in w makes the matrix's translation apply to the point.
  const auto at = [&](glm::vec2 p) { return glm::vec3(m * glm::vec4(p, 0.0f, 1.0f)); };
  // Centre of the canvas at the object; canvas y down is world -Y; 100 px a unit.
  EXPECT_NEAR(glm::distance(at({100, 50}), glm::vec3(2, 3, 0)), 0.0f, 1e-5f);
  // The top-left corner is 100 pixels left of the centre and 50 above it: 1 unit and 0.5 unit, so
  // (2 - 1, 3 + 0.5).
  EXPECT_NEAR(glm::distance(at({0, 0}), glm::vec3(1, 3.5f, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(at({200, 100}), glm::vec3(3, 2.5f, 0)), 0.0f, 1e-5f);
}

TEST(UiDrawList, HalfSizeWindowKeepsReferencePixels) {
  test::UiTestScene ui;
  // Half the reference size in both directions. Items stay in reference pixels, so the window
  // scale must not show up in them.
  ui.scene.GetInput().SetScreenSize({540, 960});
  ui.Rect("Box", {100, 100}, {200, 200}).AddComponent<Image>();
  ui.Frame();
  ASSERT_EQ(ui.list.items.size(), 1u);
  EXPECT_EQ(ui.list.referenceSize, glm::vec2(1080, 1920));
  ExpectItemRect(ui.list.items[0], {100, 100}, {300, 300}, "reference pixels");
}

TEST(UiDrawList, RotatedRectCarriesItsAngle) {
  test::UiTestScene ui;
  SceneObject& shine = ui.Rect("Shine", {100, 100}, {200, 200});
  shine.AddComponent<Image>();
  shine.GetTransform().SetLocalEulerAngles({0, 0, 30});
  ui.Frame();
  ASSERT_EQ(ui.list.items.size(), 1u);
  // +30 about Z is counter-clockwise on screen: -30 clockwise; the pivot (top
  // left here) stays put, so the centre moves.
  EXPECT_NEAR(ui.list.items[0].rotation, -30.0f, 1e-3f);
  // The item holds the unrotated box placed around the turned centre, with the angle kept apart.
  // The centre starts 100 right of and 100 below the pivot; at -30 degrees that offset becomes
  // about (136.6, 36.6), so the centre lands near (236.6, 136.6).
  const glm::vec2 centre = (ui.list.items[0].min + ui.list.items[0].max) * 0.5f;
  const float a = glm::radians(-30.0f);
  const glm::vec2 expected = glm::vec2(100, 100) + glm::vec2(100 * std::cos(a) - 100 * std::sin(a),
                                                             100 * std::sin(a) + 100 * std::cos(a));
  EXPECT_NEAR(centre.x, expected.x, 1e-3f);
  EXPECT_NEAR(centre.y, expected.y, 1e-3f);
}

TEST(TextLabel, RichTextTagsAreStripped) {
  struct Case {
    const char* in;
    const char* out;
  };
  // An angle bracket alone doesn't make a tag: comparisons, "<3" and a tag that is never closed
  // must come through unchanged. A line break tag turns into a newline, and a bare colour code
  // counts as a tag too.
  const Case cases[] = {
      {"plain", "plain"},
      {"<b>bold</b>", "bold"},
      {"<color=#ff0000>red</color> text", "red text"},
      {"<#00ff00>green", "green"},
      {"<size=40>big</size>", "big"},
      {"line<br>two", "line\ntwo"},
      {"a < b and c > d", "a < b and c > d"},
      {"% 50", "% 50"},
      {"<3 love", "<3 love"},
      {"unclosed <b", "unclosed <b"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextLabel::StripTags(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace engine
