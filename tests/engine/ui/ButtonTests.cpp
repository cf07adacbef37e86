/*
 * Checks how a click travels from the pointer or a direct Click call to an operation named on a
 * Button, and what stops it on the way. ButtonScene registers Counter's operation and wires one
 * button inside a panel with a FadeGroup; the tests then change one condition at a time and read
 * the counter. Blocking comes from the button itself, from groups above it, or from images lying
 * over it, and faulty wiring ends in one logged warning instead of a call.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/platform/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiActions.h"

namespace engine {
namespace {

/// Stands in for a game component that buttons call.
class Counter final : public Behaviour {
  RAGNAP_COMPONENT(Counter)
 public:
  void Bump() { ++bumps; }
  int bumps = 0;
};

struct ButtonScene : test::UiTestScene {
  // The members below are initialised before this body runs, so the panel, button and target
  // already exist. Operations live in a process-wide registry, hence the clearing here and in the
  // destructor.
  ButtonScene() {
    UiActions::Clear();
    UiActions::Register<Counter>("Bump", &Counter::Bump);
    panel.AddComponent<FadeGroup>();
    engine::Button& b = buttonObject.AddComponent<engine::Button>();
    b.target = &main;
    b.component = "Counter";
    b.method = "Bump";
  }
  ~ButtonScene() { UiActions::Clear(); }

  SceneObject& main = scene.CreateObject("Main");
  Counter& counter = main.AddComponent<Counter>();
  SceneObject& panel = Rect("Panel", {0, 0}, {1080, 1920});
  // Covers x 400 to 680 and y 800 to 920, so its centre is (540, 860), the point most tests press.
  SceneObject& buttonObject = Rect("Next", {400, 800}, {280, 120}, &panel);
  engine::Button& TheButton() { return *buttonObject.GetComponent<engine::Button>(); }
  FadeGroup& Group() { return *panel.GetComponent<FadeGroup>(); }
};

TEST(Button, ClickReachesTheOperationOnlyWhileInteractable) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the set-up lambdas capture nothing.
    void (*setUp)(ButtonScene&);
    int bumps;
  };
  const Case cases[] = {
      {"all on", [](ButtonScene&) {}, 1},
      {"button not interactable", [](ButtonScene& s) { s.TheButton().SetInteractable(false); }, 0},
      {"button disabled", [](ButtonScene& s) { s.TheButton().SetEnabled(false); }, 0},
      {"group not interactable", [](ButtonScene& s) { s.Group().SetInteractable(false); }, 0},
      {"group lets rays through", [](ButtonScene& s) { s.Group().SetBlocksRaycasts(false); }, 0},
      {"group invisible but interactable", [](ButtonScene& s) { s.Group().SetAlpha(0.0f); }, 1},
      {"button object inactive", [](ButtonScene& s) { s.buttonObject.SetActive(false); }, 0},
      {"panel inactive", [](ButtonScene& s) { s.panel.SetActive(false); }, 0},
      {"disabled group ignored", [](ButtonScene& s) {
         // Switched off twice over: the group would block the click, but once disabled it has no
         // say, so the click gets through.
         s.Group().SetInteractable(false);
         s.Group().SetEnabled(false);
       }, 1},
  };
  for (const Case& c : cases) {
    // Each route gets its own scene, so the bump from one cannot be counted for the other.
    ButtonScene s;
    c.setUp(s);
    const bool clicked = s.ui.Click(s.buttonObject);
    EXPECT_EQ(s.counter.bumps, c.bumps) << c.name << " (programmatic)";
    // Click reports whether the operation was called, not merely whether the button was found.
    EXPECT_EQ(clicked, c.bumps == 1) << c.name;

    ButtonScene pressed;
    c.setUp(pressed);
    pressed.PressAt({540, 860});  // inside the button
    pressed.Frame();
    EXPECT_EQ(pressed.counter.bumps, c.bumps) << c.name << " (pointer)";
  }
}

TEST(Button, PressOutsideOrWithoutPressDoesNothing) {
  ButtonScene s;
  s.Frame();
  s.scene.GetInput().Press({540, 860});
  s.Frame();
  EXPECT_EQ(s.counter.bumps, 1);
  // One press is one click, however many frames it is held, and the release adds none.
  s.Frame();  // still held: no new press
  s.scene.GetInput().Release({540, 860});
  s.Frame();
  EXPECT_EQ(s.counter.bumps, 1);
  // Inside the panel but outside the button.
  s.PressAt({100, 100});
  s.Frame();
  EXPECT_EQ(s.counter.bumps, 1);
}

TEST(Button, PointerClicksFollowTheWindowScale) {
  ButtonScene s;
  // The layout is 1080 by 1920, so this window halves it and (540, 860) becomes (270, 430). Taken
  // without scaling, that point would miss the button, which starts at x = 400.
  s.scene.GetInput().SetScreenSize({540, 960});
  s.PressAt({270, 430});  // the button's centre at half scale
  s.Frame();
  EXPECT_EQ(s.counter.bumps, 1);
}

TEST(Button, AnImageOnTopAbsorbsThePressUnlessItsGroupLetsRaysThrough) {
  ButtonScene s;
  // Added after the panel at the same level, so it lies over the button.
  SceneObject& cover = s.Rect("Cover", {0, 0}, {1080, 1920});
  cover.AddComponent<Image>();
  FadeGroup& coverGroup = cover.AddComponent<FadeGroup>();
  coverGroup.SetAlpha(0.0f);  // invisible, still in the way
  s.PressAt({540, 860});
  s.Frame();
  EXPECT_EQ(s.counter.bumps, 0);

  coverGroup.SetBlocksRaycasts(false);
  s.PressAt({540, 860});
  s.Frame();
  EXPECT_EQ(s.counter.bumps, 1);

  // Blocking is turned back on so that the image's own flag is the only thing letting this press
  // through.
  coverGroup.SetBlocksRaycasts(true);
  cover.GetComponent<Image>()->raycastTarget = false;
  s.PressAt({540, 860});
  s.Frame();
  EXPECT_EQ(s.counter.bumps, 2);
}

TEST(Button, PressOnAChildImageClicksTheButtonAbove) {
  ButtonScene s;
  // Placed from the button's corner, it covers x 410 to 460 and y 810 to 860, so the press lands
  // on the icon and has to pass up to the button.
  SceneObject& icon = s.Rect("Icon", {10, 10}, {50, 50}, &s.buttonObject);
  icon.AddComponent<Image>();
  s.PressAt({430, 830});
  s.Frame();
  EXPECT_EQ(s.counter.bumps, 1);
}

TEST(Button, HigherSortingCanvasIsOnTop) {
  ButtonScene s;
  SceneObject& overlay = s.scene.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 5;
  UiRect& r = s.scene.CreateObject("Blocker", &overlay.GetTransform()).AddComponent<UiRect>();
  // Anchors at opposite corners with no extra size stretch the blocker over its whole canvas.
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  r.GetSceneObject().AddComponent<Image>();
  s.PressAt({540, 860});
  s.Frame();
  EXPECT_EQ(s.counter.bumps, 0);
  // The same objects now sort below the button's canvas, so only the sorting order decides who
  // gets the press.
  overlay.GetComponent<Canvas>()->sortingOrder = -5;
  s.PressAt({540, 860});
  s.Frame();
  EXPECT_EQ(s.counter.bumps, 1);
}

TEST(Button, WiringFaultsWarnOnceAndDoNothing) {
  struct Case {
    const char* name;
    void (*setUp)(ButtonScene&);
    const char* reason;
  };
  const Case cases[] = {
      {"unknown method", [](ButtonScene& s) { s.TheButton().method = "Fly"; }, "no operation Counter.Fly"},
      {"no such component", [](ButtonScene& s) { s.TheButton().component = "GameManager"; }, "no GameManager on Main"},
      {"no target", [](ButtonScene& s) { s.TheButton().target = nullptr; }, "target: not set"},
  };
  for (const Case& c : cases) {
    ButtonScene s;
    c.setUp(s);
    // Opened after the wiring, so the single expected line must come from the click.
    LogCapture log;
    EXPECT_FALSE(s.ui.Click(s.buttonObject)) << c.name;
    EXPECT_EQ(s.counter.bumps, 0) << c.name;
    ASSERT_EQ(log.Lines().size(), 1u) << c.name;
    EXPECT_NE(log.Lines()[0].find("Button Canvas/Panel/Next"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];
  }
}

TEST(Button, DestroyedTargetReadsAsUnset) {
  ButtonScene s;
  s.scene.Destroy(s.main);
  // The frame completes the removal. From here s.main and s.counter refer to a removed object and
  // its component, so the test reads neither.
  s.Frame();
  LogCapture log;
  EXPECT_FALSE(s.ui.Click(s.buttonObject));
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(UiSystemLookup, FindsTheSystemRegisteredWithTheSceneAndNoneElsewhere) {
  test::UiTestScene s;
  // The look-up goes by scene: another scene with no system of its own yields null, not this one.
  EXPECT_EQ(UiSystem::Find(s.scene), &s.ui);
  Scene bare;
  EXPECT_EQ(UiSystem::Find(bare), nullptr);
}

}  // namespace
}  // namespace engine
