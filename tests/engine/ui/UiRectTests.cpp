/*
 * Covers the layout arithmetic of UI rectangles, from the pure anchor and pivot formula up to
 * positions in window pixels. The first test feeds RectIn a parent rectangle directly; the others
 * build a scene, where rectangles chain through their parents up to a canvas that scales to the
 * window. Rectangles are compared as x, y, width, height with y down.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace engine {
namespace {

// The tolerance of 0.001 pixel absorbs float rounding in the layout sums.
void ExpectRect(const glm::vec4& actual, const glm::vec4& expected, const char* name) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << name;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << name;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << name;
  EXPECT_NEAR(actual.w, expected.w, 1e-3f) << name;
}

TEST(UiRect, LayoutInsideAParent) {
  // Parent rectangle: (100, 200) size 400 x 300, y down.
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec4 expected;
  };
  // Size is the anchor span times the parent's size, plus sizeDelta. The pivot's point sits at the
  // same fraction of the anchor span, moved by anchoredPosition, and the corner lies pivot * size
  // before it. For the margins case: 400 - 20 = 380 wide, pivot point at x 300, so the left edge
  // is 300 - 190 = 110.
  const Case cases[] = {
      {"centred, fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 325, 100, 50}},
      {"centred, moved right and down", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
       {260, 345, 100, 50}},
      {"top-left corner, pivot top-left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 30}, {105, 205, 40, 30}},
      {"bottom-right corner, pivot bottom-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 30},
       {450, 460, 40, 30}},
      {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 300}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 220, 380, 260}},
      {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 200, 300}},
      {"top band, pivot top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}, {100, 200, 400, 60}},
      {"pivot right, anchored centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {100, 50},
       {200, 325, 100, 50}},
  };
  for (const Case& c : cases) {
    // A bare rectangle without a scene object is enough, as RectIn gets the parent's rectangle as
    // an argument.
    UiRect r;
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.anchoredPosition;
    r.sizeDelta = c.sizeDelta;
    ExpectRect(r.RectIn({100, 200, 400, 300}), c.expected, c.name);
  }
}

TEST(UiRect, RectChainsThroughObjectsWithoutARect) {
  test::UiTestScene ui;
  SceneObject& panel = ui.Rect("Panel", {100, 100}, {500, 500});
  // Has no rectangle of its own, so the button must be laid out against the panel: (100 + 10, 100
  // + 20).
  SceneObject& plain = ui.scene.CreateObject("Plain", &panel.GetTransform());
  SceneObject& button = ui.Rect("Button", {10, 20}, {50, 60}, &plain);
  ExpectRect(button.GetComponent<UiRect>()->Rect(), {110, 120, 50, 60}, "through a plain object");
}

TEST(UiRect, ScreenCanvasExpandsToTheWindowAspect) {
  struct Case {
    const char* name;
    glm::vec2 window;
    glm::vec2 canvasSize;
    float scale;
  };
  // The scale is the smaller of width / 1080 and height / 1920, and the canvas is the window
  // divided by it. For 720 x 960 that is min(0.667, 0.5) = 0.5, giving 1440 x 1920: the canvas
  // grows on one side and never drops below the reference.
  const Case cases[] = {
      {"reference", {1080, 1920}, {1080, 1920}, 1.0f},
      {"half size", {540, 960}, {1080, 1920}, 0.5f},
      {"taller phone", {1080, 2340}, {1080, 2340}, 1.0f},
      {"wider window", {1440, 1920}, {1440, 1920}, 1.0f},
      {"small wide window", {720, 960}, {1440, 1920}, 0.5f},
  };
  for (const Case& c : cases) {
    test::UiTestScene ui;
    ui.scene.GetInput().SetScreenSize(c.window);
    EXPECT_FLOAT_EQ(ui.canvas.ScreenScale(), c.scale) << c.name;
    EXPECT_FLOAT_EQ(ui.canvas.Size().x, c.canvasSize.x) << c.name;
    EXPECT_FLOAT_EQ(ui.canvas.Size().y, c.canvasSize.y) << c.name;
  }
}

TEST(UiRect, ScreenRectIsInWindowPixels) {
  test::UiTestScene ui;
  ui.scene.GetInput().SetScreenSize({540, 960});
  SceneObject& button = ui.Rect("Button", {100, 200}, {300, 100});
  const auto rect = ui.ui.ScreenRect(button);
  ASSERT_TRUE(rect.has_value());
  ExpectRect(*rect, {50, 100, 150, 50}, "half-size window");

  // Bottom-right anchored: hugs the window's corner whatever its height.
  ui.scene.GetInput().SetScreenSize({1080, 2340});
  UiRect& r = *button.GetComponent<UiRect>();
  r.anchorMin = r.anchorMax = r.pivot = {1.0f, 1.0f};
  r.anchoredPosition = {0.0f, 0.0f};
  // The canvas is 1080 x 2340 at scale 1, so the corner is at 1080 - 300 = 780 and 2340 - 100 =
  // 2240.
  ExpectRect(*ui.ui.ScreenRect(button), {780, 2240, 300, 100}, "corner anchored");

  button.SetActive(false);
  // An inactive object has no screen rectangle, so callers must check the optional before reading
  // it.
  EXPECT_FALSE(ui.ui.ScreenRect(button).has_value());
}

TEST(UiRect, RotationTurnsAboutThePivot) {
  test::UiTestScene ui;
  SceneObject& shine = ui.Rect("Shine", {100, 100}, {200, 100});
  // Moving the pivot to the middle would shift the rectangle, so the next line adds half the size
  // to the position: (100 + 100, 100 + 50).
  shine.GetComponent<UiRect>()->pivot = {0.5f, 0.5f};
  shine.GetComponent<UiRect>()->anchoredPosition = {200, 150};  // centre stays at (200, 150)
  shine.GetTransform().SetLocalEulerAngles({0, 0, 90});
  const auto rect = ui.ui.ScreenRect(shine);
  ASSERT_TRUE(rect.has_value());
  // A quarter turn swaps width and height around the same centre.
  ExpectRect(*rect, {150, 50, 100, 200}, "quarter turn");
}

}  // namespace
}  // namespace engine
