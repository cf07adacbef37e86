/*
 * Checks tweens by running frames of 0.05 s and comparing the driven value with the eased one
 * worked out by hand. The test widget owns the tweens and mostly also holds the value; the tween
 * system in the scene advances them once per frame. Besides curves and loops, the tests fix the
 * lifetime rules: a tween ends with its owner or its target, but not when the owner is merely
 * inactive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenSystem.h"
#include "engine/frame/FrameLoop.h"
#include "engine/platform/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

// A component that can start a tween from inside its own update, the one moment the tests cannot
// reach from outside a frame.
class Widget final : public Behaviour {
  RAGNAP_COMPONENT(Widget)
 public:
  void Update() override {
    if (startInUpdate) {
      // Cleared first, so later frames don't start further tweens.
      startInUpdate = false;
      Tweens::To(*this, [this] { return value; }, [this](float v) { value = v; }, 10.0f, 0.2f, Ease::Linear);
    }
  }
  float value = 0.0f;
  bool startInUpdate = false;
};

// The tween system is built on the scene before any tween is made; without one, a tween would
// write its end value at once.
struct TweenScene {
  Scene scene;
  TweenSystem tweens{scene};
  FrameLoop loop{scene};
  SceneObject& object = scene.CreateObject("Widget");
  Widget& widget = object.AddComponent<Widget>();

  TweenHandle ValueTo(float to, float seconds, Ease ease = Ease::Linear) {
    Widget* w = &widget;
    return Tweens::To(widget, [w] { return w->value; }, [w](float v) { w->value = v; }, to, seconds, ease);
  }
  /// Frames of 0.05 s (a whole number of them per tenth).
  void Frames(int count) {
    for (int i = 0; i < count; ++i) loop.RunFrame(0.05f);
  }
};

// Two of four frames give half of 10. The end is compared exactly, since the final step must land
// on the end value itself and not on a rounded sum. The three extra frames would reveal a second
// completion.
TEST(Tween, ReachesItsEndValueAndCompletesOnce) {
  TweenScene s;
  int completions = 0;
  s.ValueTo(10.0f, 0.2f).OnComplete([&] { ++completions; });
  s.Frames(2);
  EXPECT_NEAR(s.widget.value, 5.0f, 1e-4f);
  s.Frames(2);
  EXPECT_EQ(s.widget.value, 10.0f);
  EXPECT_EQ(completions, 1);
  s.Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(s.tweens.RunningCount(), 0);
}

// A tween started in an update waits for the next frame, so two further frames bring it to 0.1 s
// and 5. Had it also moved in its first frame, it would stand at 7.5.
TEST(Tween, TweenMadeDuringAFrameFirstMovesInTheNext) {
  TweenScene s;
  s.widget.startInUpdate = true;
  s.Frames(1);
  EXPECT_EQ(s.widget.value, 0.0f);
  EXPECT_EQ(s.tweens.RunningCount(), 1);
  s.Frames(2);
  EXPECT_NEAR(s.widget.value, 5.0f, 1e-4f);
}

// Halfway, the in-curves give 0.5 squared = 0.25 and 0.5 cubed = 0.125, and the out-curves mirror
// them to 0.75 and 0.875. Each value is checked in the function and again through a running tween.
TEST(Tween, EasingShapesTheWayThere) {
  struct Case {
    Ease ease;
    float atHalf;  // progress halfway through
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},  {Ease::OutQuad, 0.75f},
      {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f}, {Ease::InOutQuad, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EaseProgress(c.ease, 0.5f), c.atHalf, 1e-5f) << static_cast<int>(c.ease);
    TweenScene s;
    s.ValueTo(100.0f, 0.2f, c.ease);
    s.Frames(2);  // 0.1 s of 0.2
    EXPECT_NEAR(s.widget.value, 100.0f * c.atHalf, 1e-3f) << static_cast<int>(c.ease);
    s.Frames(2);
    EXPECT_EQ(s.widget.value, 100.0f);
  }
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// Restart ends at the target, yoyo ends at the start after an even number of loops, and
// incremental adds the distance each time, 4 * 10 = 40.
TEST(Tween, LoopsEndWhereTheirTypeSays) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float end;
  };
  // 0 → 10 in 0.1 s per loop.
  const Case cases[] = {
      {"restart x3", 3, LoopType::Restart, 10.0f},
      {"yoyo x2 comes back", 2, LoopType::Yoyo, 0.0f},
      {"yoyo x3 ends out", 3, LoopType::Yoyo, 10.0f},
      {"incremental x4", 4, LoopType::Incremental, 40.0f},
  };
  for (const Case& c : cases) {
    TweenScene s;
    int completions = 0;
    s.ValueTo(10.0f, 0.1f).Loops(c.loops, c.type).OnComplete([&] { ++completions; });
    // Two frames per loop, plus two spare ones to catch an overshoot or a second completion.
    s.Frames(2 * c.loops + 2);
    EXPECT_NEAR(s.widget.value, c.end, 1e-4f) << c.name;
    EXPECT_EQ(completions, 1) << c.name;
  }
}

TEST(Tween, YoyoPlaysTheCurveBackwards) {
  TweenScene s;
  s.ValueTo(100.0f, 0.2f, Ease::InQuad).Loops(2, LoopType::Yoyo);
  s.Frames(4 + 1);  // 0.05 s into the way back
  EXPECT_NEAR(s.widget.value, 100.0f * EaseProgress(Ease::InQuad, 0.75f), 1e-3f);
}

TEST(Tween, EndlessIncrementalSpinKeepsGoing) {
  TweenScene s;
  Transform& shine = s.object.GetTransform();
  TweenHandle spin = Tweens::RotateZ(s.widget, shine, 30.0f, 0.2f, Ease::Linear).Loops(-1, LoopType::Incremental);
  for (int loops = 1; loops <= 14; ++loops) {
    s.Frames(4);  // 0.2 s: one more loop
    EXPECT_EQ(spin.CompletedLoops(), loops);
    // At loop 12 the angle passes 360 and may read as 359.999. Adding 0.01 before the modulo and
    // taking it off afterwards turns that into about 0 instead of a large miss.
    EXPECT_NEAR(std::fmod(shine.LocalEulerAngles().z + 0.01f, 360.0f) - 0.01f, std::fmod(30.0f * loops, 360.0f),
                1e-2f)
        << loops << " loops";
  }
  s.Frames(2);  // halfway through the 15th: 14.5 * 30 = 435 = 75 degrees
  EXPECT_NEAR(shine.LocalEulerAngles().z, 75.0f, 1e-2f);
  EXPECT_TRUE(spin.IsActive());
  // Kill leaves the angle where it was; it neither finishes the loop nor goes back.
  spin.Kill();
  s.Frames(3);
  EXPECT_NEAR(shine.LocalEulerAngles().z, 75.0f, 1e-2f);
  EXPECT_FALSE(spin.IsActive());
}

// The first block destroys the owner, the second only the target while the owner lives on, so both
// have to be watched separately.
TEST(Tween, StopsWhenItsOwnerOrTargetIsDestroyed) {
  {
    TweenScene s;
    TweenHandle h = s.ValueTo(10.0f, 1.0f);
    s.Frames(3);
    const float reached = s.widget.value;
    EXPECT_GT(reached, 0.0f);
    s.scene.Destroy(s.widget);
    EXPECT_FALSE(h.IsActive());  // at once, though the widget answers until the frame ends
    s.Frames(3);
    EXPECT_EQ(s.tweens.RunningCount(), 0);
  }
  {
    TweenScene s;
    SceneObject& bar = s.scene.CreateObject("Bar");
    Image& image = bar.AddComponent<Image>();
    image.SetFillAmount(0.0f);
    TweenHandle h = Tweens::FillAmount(s.widget, image, 1.0f, 1.0f);
    s.Frames(3);
    s.scene.Destroy(bar);
    s.Frames(3);  // must not touch the freed image
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(s.tweens.RunningCount(), 0);
  }
}

TEST(Tween, KeepsRunningWhileTheOwnerIsInactive) {
  TweenScene s;
  s.ValueTo(10.0f, 0.2f);
  s.object.SetActive(false);
  s.Frames(6);
  EXPECT_EQ(s.widget.value, 10.0f);
}

// Five frames are exactly the 0.25 s of the longest tween. The slider limits what is written to
// it, so a tween to 5 leaves it at its maximum of 1.
TEST(Tween, HelpersDriveTheirProperties) {
  TweenScene s;
  SceneObject& panel = s.scene.CreateObject("Settings");
  UiRect& rect = panel.AddComponent<UiRect>();
  rect.sizeDelta = {300, 900};
  Slider& slider = panel.AddComponent<Slider>();
  slider.SetMaxValue(1.0f);
  Image& image = panel.AddComponent<Image>();
  image.SetFillAmount(0.0f);
  Tweens::Size(s.widget, rect, {300, 300}, 0.25f);
  Tweens::SliderValue(s.widget, slider, 5.0f, 0.1f);  // beyond the slider's range
  Tweens::FillAmount(s.widget, image, 0.99f, 0.1f);
  s.Frames(5);
  EXPECT_EQ(rect.sizeDelta, glm::vec2(300, 300));
  EXPECT_EQ(slider.Value(), 1.0f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.99f);
}

// Both tweens run side by side, one towards 300 and one from 900 to 900. The later one writes last
// in each frame, so the height ends at 900.
TEST(Tween, TheLaterOfTwoTweensOnOneValueWins) {
  TweenScene s;
  SceneObject& panel = s.scene.CreateObject("Settings");
  UiRect& rect = panel.AddComponent<UiRect>();
  rect.sizeDelta = {300, 900};
  Tweens::Size(s.widget, rect, {300, 300}, 0.25f);
  Tweens::Size(s.widget, rect, {300, 900}, 0.25f);
  s.Frames(6);
  EXPECT_EQ(rect.sizeDelta, glm::vec2(300, 900));
}

// With nothing to advance it, the tween jumps to its end and logs one line, so the caller still
// gets the final state.
TEST(Tween, WithoutATweenSystemTheEndValueIsWrittenAtOnce) {
  Scene scene;
  Widget& widget = scene.CreateObject("Widget").AddComponent<Widget>();
  LogCapture log;
  TweenHandle h = Tweens::To(widget, [&] { return widget.value; }, [&](float v) { widget.value = v; }, 4.0f, 1.0f);
  EXPECT_EQ(widget.value, 4.0f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
