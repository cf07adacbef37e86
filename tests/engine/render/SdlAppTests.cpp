#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>

#include "TestWindow.h"
#include "engine/frame/FrameLoop.h"
#include "engine/platform/Input.h"
#include "engine/app/WindowedRun.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Key;
using Lifecycle = engine::SdlApp::Lifecycle;

// Finger positions are fractions of the window, so this size sets the expected pixels: 0.5 across
// and 0.25 down is (135, 120).
constexpr int kWidth = 270;
constexpr int kHeight = 480;

class SdlAppTest : public ::testing::Test {
 protected:
  void Open(bool pauseWhenInactive) {
    std::string error;
    app_ = OpenTestWindow(kWidth, kHeight, pauseWhenInactive, error);
    if (!app_) RAGNAP_NO_WINDOW("no window can be opened here (" << error << "); CI runs this under xvfb-run -a");
    app_->SetSaveCallback([this] { ++saves_; });
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
  }
  void TearDown() override { app_.reset(); }

  // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
  // number on error, so only 1 will do. SDL copies the event, which lets the argument be a local.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event KeyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
  }
  // Pumps the queued events into a frame of `input`.
  void Frame(engine::Input& input) {
    // The pump comes first so that BeginFrame can turn what arrived into this frame's presses and
    // releases.
    ASSERT_TRUE(app_->PumpEvents(input));
    input.BeginFrame();
  }

  std::unique_ptr<engine::SdlApp> app_;
  int saves_ = 0;
};

TEST_F(SdlAppTest, MouseAndFirstFingerAreOnePointerCountedOnce) {
  Open(false);
  engine::Input input;

  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 20));
  Frame(input);
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));
  EXPECT_EQ(input.ScreenSize(), glm::vec2(kWidth, kHeight));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 0, 12, 22));
  Frame(input);
  EXPECT_TRUE(input.GetPointerUp());
  // An empty frame lets the release pass, so the tap below starts from a pointer that is up.
  Frame(input);

  // A tap: the finger and the mouse events SDL makes from it.
  Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  // SDL_TOUCH_MOUSEID marks mouse events that SDL derives from a touch. Counting them as well as
  // the finger would handle one tap twice.
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 135, 120));
  Frame(input);
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(135, 120)) << "normalised finger position to window pixels";
  Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is not the pointer
  Push(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
  Push(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  Frame(input);
  EXPECT_FALSE(input.GetPointerDown());
  EXPECT_TRUE(input.GetPointer());
  // Finger 7 moved to 0.25 * 270 = 67.5 and 0.5 * 480 = 240; the half pixel is kept. Finger 8
  // moved too but has no say.
  EXPECT_EQ(input.PointerPosition(), glm::vec2(67.5f, 240));
  Push(MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 67, 240));
  Frame(input);
  EXPECT_TRUE(input.GetPointer()) << "the touch's mouse release is not the finger's";
  Push(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
  Frame(input);
  EXPECT_TRUE(input.GetPointer());
  // Only the finger that began the touch can end it; finger 8 lifting above left the pointer down.
  Push(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  Frame(input);
  EXPECT_TRUE(input.GetPointerUp());
  EXPECT_FALSE(input.GetPointer());
}

TEST_F(SdlAppTest, EscapeAndBackKeysAreEscape) {
  Open(false);
  struct Case {
    SDL_Keycode key;
    bool escape;
    bool back;
  };
  // The back key reports as both Escape and Back, so code that only knows Escape still answers to
  // it.
  const Case cases[] = {{SDLK_ESCAPE, true, false}, {SDLK_AC_BACK, true, true}, {SDLK_a, false, false}};
  for (const Case& c : cases) {
    // A fresh Input for each case, because no key-up is pushed and a held key would carry into the
    // next one.
    engine::Input input;
    Push(KeyDown(c.key));
    Frame(input);
    EXPECT_EQ(input.GetKeyDown(Key::Escape), c.escape) << c.key;
    EXPECT_EQ(input.GetKeyDown(Key::Back), c.back) << c.key;
    Frame(input);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape)) << "one frame only";
  }
}

TEST_F(SdlAppTest, QuitEndsThePumpAndSavesOnce) {
  Open(false);
  engine::Input input;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(app_->PumpEvents(input));
  EXPECT_EQ(saves_, 1);
  // No second quit event is queued: the app remembers that it has ended, keeps returning false and
  // does not save again.
  EXPECT_FALSE(app_->PumpEvents(input));
  EXPECT_EQ(saves_, 1);
}

TEST_F(SdlAppTest, FocusAndBackgroundPauseAndResume) {
  struct Case {
    bool pauseWhenInactive;
    Lifecycle away;
    Lifecycle back;
    bool pauses;
    int saves;
  };
  const Case cases[] = {
      {true, Lifecycle::FocusLost, Lifecycle::FocusGained, true, 0},
      {true, Lifecycle::Minimized, Lifecycle::Restored, true, 0},
      {false, Lifecycle::FocusLost, Lifecycle::FocusGained, false, 0},
      {false, Lifecycle::WillEnterBackground, Lifecycle::DidEnterForeground, true, 1},
      {true, Lifecycle::WillEnterBackground, Lifecycle::DidEnterForeground, true, 1},
  };
  for (const Case& c : cases) {
    Open(c.pauseWhenInactive);
    if (!app_) return;
    saves_ = 0;
    std::vector<bool> pauses;  // what the sound was told
    app_->SetPauseCallback([&](bool paused) { pauses.push_back(paused); });
    app_->Notify(c.away);
    EXPECT_EQ(app_->Paused(), c.pauses) << static_cast<int>(c.away);
    EXPECT_EQ(saves_, c.saves);
    app_->Notify(c.back);
    EXPECT_FALSE(app_->Paused());
    const std::vector<bool> told = c.pauses ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(pauses, told);
    app_.reset();
  }
}

TEST_F(SdlAppTest, LowMemoryAsksTheAppToDropWhatItCanAndPausesNothing) {
  Open(true);
  if (!app_) return;
  int asked = 0;
  app_->SetLowMemoryCallback([&] { ++asked; });
  app_->Notify(Lifecycle::LowMemory);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(app_->Paused());
  EXPECT_EQ(saves_, 0);
}

TEST_F(SdlAppTest, FrameTimeAfterResumingLeavesThePauseOut) {
  Open(true);
  EXPECT_EQ(app_->FrameSeconds(0), 0.0f) << "the first frame has no previous one";
  app_->Notify(Lifecycle::WillEnterBackground);
  SDL_Delay(400);
  app_->Notify(Lifecycle::DidEnterForeground);
  // The pause lasted at least 0.4 s, so a result under 0.3 s shows it was left out, with room to
  // spare for a slow machine.
  EXPECT_LT(app_->FrameSeconds(0), 0.3f);
}

TEST_F(SdlAppTest, ScreenshotRunWritesTheLastFrame) {
  Open(false);
  std::string error;
  // Needs the window from `Open`, whose GL context the backend uses.
  auto backend = engine::GlesBackend::Create(RAGNAP_SOURCE_DIR "/content", error);
  ASSERT_TRUE(backend) << error;
  engine::Scene scene;
  engine::Renderer renderer(scene, std::move(backend));
  engine::FrameLoop loop(scene);
  scene.CreateObject("Camera").AddComponent<engine::Camera>().backgroundColor = {0.9f, 0.6f, 0.3f, 1.0f};
  const std::string path = std::string(RAGNAP_BINARY_DIR) + "/render_windowed_run.png";
  // A picture left by an earlier run would let the exists check pass without anything being
  // written.
  std::filesystem::remove(path);
  engine::WindowedRunOptions options;
  options.screenshotPath = path;
  options.frames = 3;
  EXPECT_TRUE(engine::RunWindowed(*app_, loop, scene, renderer, options, error)) << error;
  EXPECT_EQ(scene.GetTime().frameCount, 3);
  // Time advances by a fixed 1/60 s per frame here, so three frames give 0.05 s however long they
  // really took.
  EXPECT_NEAR(scene.GetTime().time, 3.0 / 60.0, 1e-6);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(saves_, 1) << "saved on the way out";

  // The folder does not exist, so the frame runs but the PNG cannot be written; the run must
  // report that as a failure.
  options.screenshotPath = std::string(RAGNAP_BINARY_DIR) + "/no-such-folder/shot.png";
  options.frames = 1;
  EXPECT_FALSE(engine::RunWindowed(*app_, loop, scene, renderer, options, error));
  EXPECT_NE(error.find("cannot write the PNG"), std::string::npos) << error;
  // Empties the scene while the renderer is alive. The renderer and its backend go at the end of
  // the test body, before TearDown closes the window.
  scene.Clear();
}

}  // namespace
