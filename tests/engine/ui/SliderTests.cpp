/*
 * Pins down the slider's arithmetic: clamping a value to its bounds, normalizing it to 0..1 and
 * passing that share on to a fill rectangle. Most steps go through the setters, which re-clamp at
 * once; the last test writes the fields directly and relies on Awake to do the same.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

TEST(Slider, ValueIsKeptInRange) {
  struct Case {
    const char* name;
    float min, max;
    bool wholeNumbers;
    float written;
    float stored;
    float normalized;
  };
  // Normalized is (stored - min) / (max - min). With bounds 1 and 0, a value of 0.25 gives -0.75 /
  // -1 = 0.75, so reversed bounds turn the direction round. An empty range has to give 0 rather
  // than divide by zero.
  const Case cases[] = {
      {"inside", 0, 1, false, 0.25f, 0.25f, 0.25f},
      {"below", 0, 1, false, -3.0f, 0.0f, 0.0f},
      {"above", 0, 1, false, 3.0f, 1.0f, 1.0f},
      {"wide range", 0, 100, false, 90.0f, 90.0f, 0.9f},
      {"ten off from zero", 0, 100, false, -10.0f, 0.0f, 0.0f},
      {"whole numbers round", 0, 10, true, 3.6f, 4.0f, 0.4f},
      {"bounds reversed, inside", 1, 0, false, 0.25f, 0.25f, 0.75f},
      {"bounds reversed, above", 1, 0, false, 5.0f, 1.0f, 0.0f},
      {"bounds reversed, below", 1, 0, false, -5.0f, 0.0f, 1.0f},
      {"empty range", 2, 2, false, 7.0f, 2.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Scene scene;
    Slider& slider = scene.CreateObject("Bar").AddComponent<Slider>();
    slider.wholeNumbers = c.wholeNumbers;
    // Both bounds go in before the value, so the value is clamped against the final range.
    slider.SetMaxValue(c.max);
    slider.SetMinValue(c.min);
    slider.SetValue(c.written);
    EXPECT_FLOAT_EQ(slider.Value(), c.stored) << c.name;
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), c.normalized) << c.name;
  }
}

TEST(Slider, MovingABoundPullsTheValueIn) {
  Scene scene;
  Slider& slider = scene.CreateObject("Bar").AddComponent<Slider>();
  slider.SetMaxValue(10.0f);
  slider.SetValue(10.0f);
  slider.SetMaxValue(4.0f);
  EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
  // The minimum now lies above the maximum; the value 4 is still an end of the span and must not
  // jump to 6.
  slider.SetMinValue(6.0f);  // now [4, 6]
  EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
}

TEST(Slider, FillRectFollowsTheNormalizedValue) {
  Scene scene;
  SceneObject& bar = scene.CreateObject("Bar");
  UiRect& fill = scene.CreateObject("Fill", &bar.GetTransform()).AddComponent<UiRect>();
  fill.anchorMin = {0.0f, 0.0f};
  fill.anchorMax = {1.0f, 1.0f};
  Slider& slider = bar.AddComponent<Slider>();
  slider.fillRect = &fill;
  slider.SetMaxValue(8.0f);
  slider.SetValue(2.0f);
  // Only anchorMax.x follows the value: 2 of 8 is 0.25.
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(fill.anchorMax.y, 1.0f);
  EXPECT_FLOAT_EQ(fill.anchorMin.x, 0.0f);
  slider.SetValue(100.0f);
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 1.0f);
}

TEST(Slider, ValueLoadedOutOfRangeIsClampedOnAwake) {
  Scene scene;
  SceneObject& bar = scene.CreateObject("Bar");
  // Holds Awake back until EndBuild, so the raw field writes below are in place when it runs.
  scene.BeginBuild();
  Slider& slider = bar.AddComponent<Slider>();
  slider.maxValue = 5.0f;
  slider.value = 9.0f;  // as read from content, before Awake
  scene.EndBuild(bar);
  EXPECT_FLOAT_EQ(slider.Value(), 5.0f);
}

}  // namespace
}  // namespace engine
