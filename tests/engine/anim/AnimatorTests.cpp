#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/frame/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TempFolder.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

using Controller = AnimatorController;

// The meaning of the four numbers depends on the track: rotation tracks hold degrees in x, y and
// z, alpha tracks use x alone, and color tracks use all four.
Controller::Key NumberKey(float time, glm::vec4 value) {
  Controller::Key key;
  key.time = time;
  key.value = value;
  return key;
}

// Takes the texture by value and moves it on, so the key shares ownership and the texture outlives
// the test's own pointer if need be.
Controller::Key SpriteKey(float time, std::shared_ptr<const Texture> texture) {
  Controller::Key key;
  key.time = time;
  key.sprite = AssetRef<Texture>(std::move(texture));
  return key;
}

/// Idle turns 0 → 90 degrees about Z over a looping second; "Shake" (from
/// any state) plays a half-second scale pulse once and returns to Idle;
/// "Stop" only leads out of Walk.
std::shared_ptr<Controller> MakeController() {
  auto c = std::make_shared<Controller>();
  // Neither the loop flag nor the default state is set here, so the tests also rely on their
  // defaults: clips loop and the first state is the one that starts.
  Controller::State idle{"Idle", {}};
  idle.clip.length = 1.0f;
  idle.clip.tracks.push_back(
      {Controller::Property::Rotation, "", {NumberKey(0, {0, 0, 0, 0}), NumberKey(1, {0, 0, 90, 0})}});
  Controller::State shake{"Shake", {}};
  shake.clip.length = 0.5f;
  // Without this the clip would wrap at 0.5 s instead of holding its last key until the transition
  // out is taken.
  shake.clip.loop = false;
  shake.clip.tracks.push_back(
      {Controller::Property::Scale, "", {NumberKey(0, {1, 1, 1, 0}), NumberKey(0.5f, {2, 2, 2, 0})}});
  Controller::State walk{"Walk", {}};
  Controller::State stopped{"Stopped", {}};
  // The states are copied in, so their clips have to be complete by this point.
  c->states = {idle, shake, walk, stopped};
  // Each entry reads from, trigger, to. The empty trigger on Shake needs no signal: it is taken
  // once the clip has ended.
  c->transitions = {{"Any", "Shake", "Shake"}, {"Shake", "", "Idle"}, {"Walk", "Stop", "Stopped"}};
  return c;
}

// The member order matters: the loop and the object refer to the scene, so the scene has to be
// built first and destroyed last.
struct AnimScene {
  Scene scene;
  FrameLoop loop{scene};
  SceneObject& object = scene.CreateObject("Icon");
  Animator& animator = object.AddComponent<Animator>();
  void Frames(int count, float seconds = 0.05f) {
    for (int i = 0; i < count; ++i) loop.RunFrame(seconds);
  }
  float AngleZ() const { return object.GetTransform().LocalEulerAngles().z; }
};

// 5 frames make 0.25 s, a quarter of the clip, so 0.25 * 90 = 22.5 degrees. After 25 frames the
// time is 1.25 s, which wraps to 0.25 s and gives the same angle. The second tolerance is wider
// because it comes after more summed frame times and a wrap.
TEST(Animator, PlaysTheDefaultStateByDeltaTime) {
  AnimScene s;
  s.animator.SetController(AssetRef<Controller>(MakeController()));
  EXPECT_EQ(s.animator.CurrentState(), "Idle");
  s.Frames(5);  // 0.25 s
  EXPECT_NEAR(s.AngleZ(), 22.5f, 1e-3f);
  s.Frames(20);  // 1.25 s: looped
  EXPECT_NEAR(s.AngleZ(), 22.5f, 1e-2f);
}

// A trigger only marks a request, and the next frame acts on it. That same frame already advances
// the new clip by 0.05 s, a tenth of its length, so the scale is 1 + 0.1 = 1.1. Nine more frames
// reach 0.5 s and scale 2, still in Shake, and the return to Idle takes one further frame.
TEST(Animator, TriggerMovesToItsStateOnceAndTheClipReturnsAtItsEnd) {
  AnimScene s;
  s.animator.SetController(AssetRef<Controller>(MakeController()));
  s.Frames(1);
  s.animator.SetTrigger("Shake");
  EXPECT_TRUE(s.animator.IsTriggerSet("Shake"));
  s.Frames(1);
  EXPECT_EQ(s.animator.CurrentState(), "Shake");
  EXPECT_FALSE(s.animator.IsTriggerSet("Shake"));  // consumed
  EXPECT_NEAR(s.object.GetTransform().LocalScale().x, 1.1f, 1e-4f);
  s.Frames(9);  // 0.5 s into Shake: held at its end
  EXPECT_EQ(s.animator.CurrentState(), "Shake");
  EXPECT_NEAR(s.object.GetTransform().LocalScale().x, 2.0f, 1e-4f);
  s.Frames(1);
  EXPECT_EQ(s.animator.CurrentState(), "Idle");
}

// An unmatched trigger is kept, not dropped: Stop has no way out of Idle, so it stays set for two
// frames and fires in the first frame after Walk is entered.
TEST(Animator, TriggerWithoutATransitionWaitsUntilOneMatches) {
  AnimScene s;
  s.animator.SetController(AssetRef<Controller>(MakeController()));
  s.animator.SetTrigger("Stop");
  s.Frames(2);
  EXPECT_EQ(s.animator.CurrentState(), "Idle");
  EXPECT_TRUE(s.animator.IsTriggerSet("Stop"));
  s.animator.Play("Walk");
  s.Frames(1);
  EXPECT_EQ(s.animator.CurrentState(), "Stopped");

  s.animator.Play("Walk");
  s.animator.SetTrigger("Stop");
  // Withdrawn before a frame could act on it, so Walk is not left.
  s.animator.ResetTrigger("Stop");
  s.Frames(1);
  EXPECT_EQ(s.animator.CurrentState(), "Walk");
}

// Sprites switch at a key, with nothing in between. The running totals are 1, 9, 10, 19 and 20
// frames: the first picture lasts through 0.45 s, the second shows from 0.5 s through 0.95 s, and
// at 1.0 s the clip wraps to the first again.
TEST(Animator, SpriteTrackSwitchesTheImageSprite) {
  AnimScene s;
  Image& image = s.object.AddComponent<Image>();
  auto a = std::make_shared<Texture>();
  auto b = std::make_shared<Texture>();
  auto c = std::make_shared<Controller>();
  Controller::State blink{"Blink", {}};
  blink.clip.length = 1.0f;
  blink.clip.tracks.push_back({Controller::Property::Sprite, "", {SpriteKey(0, a), SpriteKey(0.5f, b)}});
  c->states = {blink};
  s.animator.SetController(AssetRef<Controller>(c));
  struct Step {
    int frames;
    const Texture* shown;
  };
  const Step steps[] = {{1, a.get()}, {8, a.get()}, {1, b.get()}, {9, b.get()}, {1, a.get()}};
  int total = 0;
  for (const Step& step : steps) {
    s.Frames(step.frames);
    total += step.frames;
    EXPECT_EQ(image.Sprite().Get(), step.shown) << "after " << total << " frames";
  }
}

// A swap clears everything the old controller left behind: the state, the time in it and pending
// triggers. The state time of 0.05 s after one frame shows it, since carried-over time would give
// 0.15 + 0.05 = 0.2 s.
TEST(Animator, ControllerSwapRestartsAtTheNewDefaultState) {
  AnimScene s;
  s.animator.SetController(AssetRef<Controller>(MakeController()));
  s.Frames(3);
  // Idle cannot use this trigger, so it is still pending when the controllers are swapped.
  s.animator.SetTrigger("Stop");

  auto sleep = std::make_shared<Controller>();
  Controller::State dozing{"Dozing", {}};
  dozing.clip.tracks.push_back({Controller::Property::Rotation, "", {NumberKey(0, {0, 0, 45, 0})}});
  Controller::State snoring{"Snoring", {}};
  sleep->states = {dozing, snoring};
  // An index into the states, so 1 is Snoring. A default other than the first shows that the index
  // is really read.
  sleep->defaultState = 1;
  s.animator.SetController(AssetRef<Controller>(sleep));
  EXPECT_EQ(s.animator.RuntimeController().Get(), sleep.get());
  EXPECT_EQ(s.animator.CurrentState(), "Snoring");
  EXPECT_FALSE(s.animator.IsTriggerSet("Stop"));
  s.Frames(1);
  EXPECT_EQ(s.animator.CurrentState(), "Snoring");
  EXPECT_NEAR(s.animator.StateTime(), 0.05f, 1e-6f);

  // Setting the same controller again starts it over.
  s.animator.Play("Dozing");
  s.Frames(4);
  s.animator.SetController(AssetRef<Controller>(sleep));
  s.Frames(1);
  EXPECT_EQ(s.animator.CurrentState(), "Snoring");
  EXPECT_NEAR(s.animator.StateTime(), 0.05f, 1e-6f);
}

// Time stands still while the animator is off. The two frames after enabling go on from 0.2 s to
// 0.3 s, which is 27 degrees; had the six disabled frames counted, it would be 0.6 s and 54
// degrees.
TEST(Animator, DisabledAnimatorHoldsItsPoseAndGoesOnWhenEnabled) {
  AnimScene s;
  s.animator.SetController(AssetRef<Controller>(MakeController()));
  s.Frames(4);  // 0.2 s: 18 degrees
  s.animator.SetEnabled(false);
  s.Frames(6);
  EXPECT_NEAR(s.AngleZ(), 18.0f, 1e-3f);
  s.animator.SetEnabled(true);
  s.Frames(2);
  EXPECT_NEAR(s.AngleZ(), 27.0f, 1e-3f);
}

// Each track has a single key, so its value holds at whatever time the frame lands on. An empty
// path means the animator's own object and a name means a child; a path that finds no object is
// passed over without harming the other tracks.
TEST(Animator, TracksWriteTheirProperties) {
  AnimScene s;
  FadeGroup& group = s.object.AddComponent<FadeGroup>();
  UiRect& rect = s.object.AddComponent<UiRect>();
  Image& image = s.object.AddComponent<Image>();
  SceneObject& child = s.scene.CreateObject("Eyes", &s.object.GetTransform());
  auto c = std::make_shared<Controller>();
  Controller::State pose{"Pose", {}};
  pose.clip.tracks = {
      {Controller::Property::Alpha, "", {NumberKey(0, {0.25f, 0, 0, 0})}},
      {Controller::Property::Position, "", {NumberKey(0, {30, 40, 0, 0})}},
      {Controller::Property::Color, "", {NumberKey(0, {1, 0, 0, 1})}},
      {Controller::Property::Position, "Eyes", {NumberKey(0, {1, 2, 3, 0})}},
      {Controller::Property::Position, "Missing", {NumberKey(0, {9, 9, 9, 0})}},
  };
  c->states = {pose};
  s.animator.SetController(AssetRef<Controller>(c));
  s.Frames(1);
  EXPECT_FLOAT_EQ(group.Alpha(), 0.25f);
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(30, 40));  // a UI object moves its anchored position
  // The transform must stay at zero, or the same track would have moved the object twice.
  EXPECT_EQ(s.object.GetTransform().LocalPosition(), glm::vec3(0));
  EXPECT_EQ(image.Color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
}

class ControllerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "sprites");
    const unsigned char pixels[2 * 3 * 4] = {255};
    stbi_write_png((root_ / "sprites" / "sleep.png").string().c_str(), 2, 3, 4, pixels, 2 * 4);
  }
  void Write(const std::string& name, const std::string& text) { folder_.Write(name, text); }
  TempFolder folder_;
  const std::filesystem::path& root_ = folder_.Path();
};

// The file names its default state second and lists the rotation keys in reverse time order, so
// that both the name lookup and the sorting have something to do. The ASSERT checks guard the
// pointer and the indexes used after them.
TEST_F(ControllerFiles, LoadsStatesTracksAndTransitions) {
  Write("face.json", R"({
    "defaultState": "Sleep",
    "states": [
      { "name": "Idle" },
      { "name": "Sleep", "clip": { "length": 2, "loop": false, "tracks": [
          { "property": "sprite", "keys": [ { "time": 0, "value": "sprites/sleep.png" } ] },
          { "property": "rotation", "path": "Eyes", "keys": [ { "time": 1, "value": [0, 0, 10] },
                                                              { "time": 0, "value": [0, 0, -10] } ] },
          { "property": "color", "keys": [ { "time": 0, "value": [1, 0.5, 0] } ] } ] } } ],
    "transitions": [ { "from": "Any", "trigger": "Wake", "to": "Idle" }, { "from": "Sleep", "to": "Idle" } ] })");
  Assets assets(root_);
  std::string error;
  auto c = assets.Load<AnimatorController>("face.json", error);
  ASSERT_TRUE(c) << error;
  ASSERT_EQ(c->states.size(), 2u);
  EXPECT_EQ(c->defaultState, 1);
  const auto& clip = c->states[1].clip;
  EXPECT_FLOAT_EQ(clip.length, 2.0f);
  EXPECT_FALSE(clip.loop);
  ASSERT_EQ(clip.tracks.size(), 3u);
  ASSERT_TRUE(clip.tracks[0].keys[0].sprite);
  EXPECT_EQ(clip.tracks[0].keys[0].sprite->width, 2);
  EXPECT_EQ(clip.tracks[1].path, "Eyes");
  EXPECT_FLOAT_EQ(clip.tracks[1].keys[0].time, 0.0f);  // sorted
  EXPECT_FLOAT_EQ(clip.tracks[1].keys[0].value.z, -10.0f);
  EXPECT_FLOAT_EQ(clip.tracks[2].keys[0].value.w, 1.0f);  // RGB is opaque
  ASSERT_EQ(c->transitions.size(), 2u);
  EXPECT_EQ(c->transitions[0].trigger, "Wake");
  // A transition without a trigger field loads with an empty trigger, the form that MakeController
  // uses to leave Shake.
  EXPECT_TRUE(c->transitions[1].trigger.empty());
}

// Each case holds one fault, and its message has to give the full path to the field, such as
// states[0].clip.tracks[0].property. The text is searched for rather than compared whole, so what
// follows may vary. The misspelt "lenght" is intended: unknown fields are refused instead of being
// ignored.
TEST_F(ControllerFiles, FaultsNameFileAndField) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({ "states": [ { "name": "A", "clip": { "tracks": [ { "property": "wobble", "keys": [] } ] } } ] })",
       "bad.json: AnimatorController: states[0].clip.tracks[0].property: expected one of"},
      {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "trigger": "T", "to": "B" } ] })",
       "bad.json: AnimatorController: transitions[0].to: expected a state name"},
      {R"({ "states": [ { "name": "A" } ], "defaultState": "Z" })",
       "bad.json: AnimatorController: defaultState: names no state"},
      {R"({ "states": [ { "name": "A", "clip": { "tracks": [ { "property": "sprite",
           "keys": [ { "time": 0, "value": "sprites/none.png" } ] } ] } } ] })",
       "bad.json: AnimatorController: states[0].clip.tracks[0].keys[0].value: "},
      {R"({ "states": [ { "name": "A", "clip": { "lenght": 2 } } ] })",
       "bad.json: AnimatorController: states[0].clip.lenght: unknown field"},
      {R"({ "states": [] })", "bad.json: AnimatorController: states: no states"},
  };
  for (const Case& c : cases) {
    Write("bad.json", c.json);
    // A new Assets for each case, since they all reuse the same file name and must not see an
    // earlier load.
    Assets assets(root_);
    std::string error;
    EXPECT_FALSE(assets.Load<AnimatorController>("bad.json", error)) << c.json;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
