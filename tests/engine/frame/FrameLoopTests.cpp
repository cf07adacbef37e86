/*
 * Drives a FrameLoop with chosen frame times and checks the clock, the number of physics steps,
 * the order of hooks, the moment destruction takes effect and the sampling of input. Test systems
 * and behaviours append a word to one shared list as the loop calls them, and the tests compare
 * that list with the expected order. Because the list outlives a single test, it has to be cleared
 * around the part being compared.
 */
#include "engine/frame/FrameLoop.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::FrameLoop;
using engine::Scene;
using Strings = std::vector<std::string>;

// The static is created on first use and shared by the whole file, so notes from one test stay
// until something clears them.
Strings& Notes() {
  static Strings notes;
  return notes;
}

class StepCounter : public engine::SceneSystem {
 public:
  void FixedStep(float seconds) override {
    ++steps;
    lastStep = seconds;
    Notes().push_back("FixedStep");
  }
  void Render() override { Notes().push_back("Render"); }
  void Present() override { Notes().push_back("Present"); }
  void OnComponentDestroyed(engine::Component&) override { Notes().push_back("SystemForgets"); }
  int steps = 0;
  float lastStep = 0.0f;
};

class Hooks : public engine::Behaviour {
  RAGNAP_COMPONENT(Hooks)

 public:
  void Start() override { Notes().push_back("Start"); }
  void Update() override {
    Notes().push_back("Update");
    // Destroying the object here does not cut the frame short: its LateUpdate and OnGui still run,
    // and OnDestroy comes after Present.
    if (destroySelf) GetScene().Destroy(GetSceneObject());
  }
  void LateUpdate() override { Notes().push_back("LateUpdate"); }
  void OnGui() override { Notes().push_back("OnGui"); }
  void OnDestroy() override { Notes().push_back("OnDestroy"); }
  bool destroySelf = false;
};

// Frame time in, clock and physics steps out.
struct StepCase {
  const char* name;
  float frameTime;
  int frames;
  int steps;
  float deltaTime;  // what the clock reports for each frame
};
// Steps are total time divided by 0.02 s: 600 frames of 1/60 s make 10 s, hence 500 steps. In the
// stall case each 1 s frame counts as 1/3 s, so three frames make 1 s and 50 steps.
constexpr StepCase kStepCases[] = {
    {"60 fps gives 5 steps per 6 frames", 1.0f / 60.0f, 600, 500, 1.0f / 60.0f},
    {"50 fps gives a step a frame", 0.02f, 500, 500, 0.02f},
    {"30 fps gives 5 steps per 3 frames", 1.0f / 30.0f, 300, 500, 1.0f / 30.0f},
    {"a whole number of steps in decimal loses none", 0.04f, 250, 500, 0.04f},
    {"a stall is capped at a third of a second", 1.0f, 3, 50, 1.0f / 3.0f},
    {"no time, no steps", 0.0f, 10, 0, 0.0f},
    {"negative time counts as none", -0.5f, 10, 0, 0.0f},
};

TEST(FrameClock, FixedStepsAndCappedFrameTime) {
  for (const StepCase& c : kStepCases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    StepCounter counter;
    scene.AddSystem(counter);
    FrameLoop loop(scene);
    double expectedTime = 0.0;
    for (int i = 0; i < c.frames; ++i) {
      loop.RunFrame(c.frameTime);
      EXPECT_FLOAT_EQ(scene.GetTime().deltaTime, c.deltaTime);
      // Sums the reported delta rather than the input, so capped and negative frame times are
      // expected in the total as the clock counts them. The sum is a double because the comparison
      // below allows only a few units of rounding.
      expectedTime += scene.GetTime().deltaTime;
    }
    EXPECT_EQ(counter.steps, c.steps);
    EXPECT_EQ(loop.FixedSteps(), c.steps);
    EXPECT_EQ(scene.GetTime().frameCount, c.frames);
    EXPECT_DOUBLE_EQ(scene.GetTime().time, expectedTime);
    // With no steps, lastStep still holds its initial 0 and there is nothing to compare.
    if (c.steps > 0) {
      EXPECT_FLOAT_EQ(counter.lastStep, 0.02f);
    }
    Notes().clear();
  }
}

TEST(FrameClock, SixtyFpsStepPattern) {
  Scene scene;
  StepCounter counter;
  scene.AddSystem(counter);
  FrameLoop loop(scene);
  std::vector<int> perFrame;
  // Time left over carries to the next frame. Frame 1 holds 0.0167 s, too little for a step; frame
  // 2 reaches 0.0333, steps once and keeps 0.0133; the remainder shrinks until frame 6 uses it up
  // and the pattern starts again.
  for (int i = 0; i < 12; ++i) {
    const int before = counter.steps;
    loop.RunFrame(1.0f / 60.0f);
    perFrame.push_back(counter.steps - before);
  }
  // 1/60 s frames against 0.02 s steps: the accumulator reaches a step on 5 of every 6 frames.
  EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
  Notes().clear();
}

TEST(FrameClock, OneFrameInDocumentedOrder) {
  Notes().clear();
  Scene scene;
  StepCounter counter;
  scene.AddSystem(counter);
  FrameLoop loop(scene);
  Hooks& hooks = scene.CreateObject("H").AddComponent<Hooks>();
  hooks.destroySelf = true;
  loop.RunFrame(0.02f);
  // The system hears of the component's end after the component's own OnDestroy.
  EXPECT_EQ(Notes(), (Strings{"Start", "FixedStep", "Update", "LateUpdate", "Render", "OnGui", "Present",
                              "OnDestroy", "SystemForgets"}));
  Notes().clear();
  loop.RunFrame(0.02f);
  // The object is gone by the second frame, so only the system's notes remain.
  EXPECT_EQ(Notes(), (Strings{"FixedStep", "Render", "Present"}));
  Notes().clear();
}

/// Notes whether its object is already marked destroyed in each hook.
class DestroyWatcher : public engine::Behaviour {
  RAGNAP_COMPONENT(DestroyWatcher)

 public:
  void Update() override { Notes().push_back(Mark("Update")); }
  void LateUpdate() override { Notes().push_back(Mark("LateUpdate")); }
  void OnDestroy() override { Notes().push_back("OnDestroy"); }

 private:
  // Adds the suffix when the object is already marked, which shows whether a hook ran before or
  // after the marking, even though the object still exists.
  std::string Mark(const char* hook) { return std::string(hook) + (GetSceneObject().IsDestroyed() ? " (marked)" : ""); }
};

// When each kind of destruction takes effect within the frame: a timed one
// that comes due is marked after Update and the frame's routines, so LateUpdate
// already sees it marked; every kind is carried out at the very end.
TEST(FrameClock, DestructionTakesEffectAtItsPlaceInTheFrame) {
  // Each case asks for a destruction between two frames. Frames last 0.02 s, so a delay of 0.01 s
  // runs out during the second frame while one of 1 s does not.
  struct Case {
    const char* name;
    void (*arrange)(Scene&, engine::SceneObject&);
    Strings dueFrame;  // the notes of the second frame
  };
  const Case cases[] = {
      {"timed, due in the second frame",
       [](Scene& scene, engine::SceneObject& o) { scene.Destroy(o, 0.01f); },
       {"Update", "LateUpdate (marked)", "OnDestroy"}},
      {"timed, not yet due", [](Scene& scene, engine::SceneObject& o) { scene.Destroy(o, 1.0f); },
       {"Update", "LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    FrameLoop loop(scene);
    engine::SceneObject& object = scene.CreateObject("W");
    object.AddComponent<DestroyWatcher>();
    loop.RunFrame(0.02f);
    c.arrange(scene, object);
    // Drops the first frame's notes, and anything the previous case's scene left while being torn
    // down, so that only the second frame is compared.
    Notes().clear();
    loop.RunFrame(0.02f);
    EXPECT_EQ(Notes(), c.dueFrame);
    Notes().clear();
  }
}

// A press or release made between frames shows only once the next frame begins. The down state
// lasts for that one frame, while the held state stays until a release has been sampled.
TEST(FrameClock, InputIsSampledAtTheStartOfTheFrame) {
  Scene scene;
  FrameLoop loop(scene);
  scene.GetInput().Press({10, 20});
  EXPECT_FALSE(scene.GetInput().GetPointerDown());  // not until the frame begins
  loop.RunFrame(0.02f);
  EXPECT_TRUE(scene.GetInput().GetPointerDown());
  EXPECT_TRUE(scene.GetInput().GetPointer());
  loop.RunFrame(0.02f);
  EXPECT_FALSE(scene.GetInput().GetPointerDown());
  EXPECT_TRUE(scene.GetInput().GetPointer());
  scene.GetInput().Release({11, 21});
  loop.RunFrame(0.02f);
  EXPECT_TRUE(scene.GetInput().GetPointerUp());
  EXPECT_FALSE(scene.GetInput().GetPointer());
  // The position follows the release point, not the earlier press at 10, 20.
  EXPECT_EQ(scene.GetInput().PointerPosition(), glm::vec2(11, 21));
}

}  // namespace
