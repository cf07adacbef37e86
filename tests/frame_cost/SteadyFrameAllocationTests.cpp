// A steady-state frame of the real game loop makes no heap allocation: a
// phone's allocator is slow and allocation in the frame loop shows up as
// jitter. Every catalogue level is played as a player does: a hand dragged
// round a circle, then everything left to fall asleep; once headless (where
// nothing is collected for drawing) and once collecting the scene and the UI
// for drawing every frame, as a device does.
//
// This program counts every allocation (tests/support/AllocationCounter.h).
// With RAGNAP_ALLOC_TRACE=1 in the environment a failing level also prints
// the call stack of each allocation it counted.

#include <gtest/gtest.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render/GlesBackend.h"
#include "game/GameRuntime.h"
#include "tests/engine/render/TestWindow.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LevelDriver.h"

namespace {

using game::testing::LevelDriver;

constexpr const char* kContent = RAGNAP_SOURCE_DIR "/content";
constexpr int kFrames = 300;

bool tracing = false;

void PrintStack(std::size_t size) {
  static bool inside = false;
  if (inside) return;
  inside = true;
  void* frames[24];
  const int depth = backtrace(frames, 24);
  char line[64];
  const int n = snprintf(line, sizeof line, "--- allocation of %zu bytes:\n", size);
  (void)!write(2, line, static_cast<size_t>(n));
  backtrace_symbols_fd(frames, depth, 2);
  inside = false;
}

/// Allocations over `frames` frames of `frame`.
template <class F>
long CountOver(F&& frame, int frames = kFrames) {
  if (tracing) alloc_count::onAllocation = PrintStack;
  const long before = alloc_count::Count();
  for (int i = 0; i < frames; ++i) frame();
  const long made = alloc_count::Count() - before;
  alloc_count::onAllocation = nullptr;
  return made;
}

/// Objects in the level now: a prop whose rules copy things (a poured
/// glass's drops) makes more.
size_t ObjectsInLevel(LevelDriver& driver) {
  size_t n = 0;
  if (engine::SceneObject* level = driver.Level()) {
    level->VisitSubtree(true, [&](const engine::SceneObject&) {
      ++n;
      return true;
    });
  }
  return n;
}

/// Allocations over `kFrames` steady-state frames of `frame`. A level
/// decided inside the window (a countdown running out while the hand rests)
/// is an event that happens once, not a steady-state frame: the window is
/// then counted again once the outcome's panel has faded in, and the test
/// says so. The frames after the outcome must allocate nothing either. So
/// is a prop that makes objects by its own rules each time the dragged hand
/// passes (the glass pours on every pass over his head): the window is then
/// counted again with the finger held still, which must allocate nothing.
template <class F>
long CountSteady(LevelDriver& driver, const char* phase, F&& frame) {
  const bool undecided = driver.Controller()->ready;
  size_t objects = ObjectsInLevel(driver);
  long made = CountOver(frame);
  if (undecided && !driver.Controller()->ready) {
    std::printf("[ note     ] %s: the level was decided while %s; counted again after its panel came up\n",
                driver.Level() ? driver.Level()->Name().c_str() : "the level", phase);
    driver.Frames(120);
    objects = ObjectsInLevel(driver);
    made = CountOver(frame);
  }
  if (made > 0 && ObjectsInLevel(driver) > objects) {
    std::printf("[ note     ] %s: its props made %zu objects while %s; counted again with the finger held still\n",
                driver.Level() ? driver.Level()->Name().c_str() : "the level", ObjectsInLevel(driver) - objects, phase);
    made = CountOver([&] { driver.DragFrame(0.0f); });
  }
  return made;
}

/// Drags a hand, lets go and waits for rest, counting both phases' frames.
/// `withDraws`: the scene and the UI are collected for drawing every frame
/// (the null backend draws nothing), as on a device.
void ExpectSteadyFramesAllocateNothing(const std::string& prefab, bool withDraws) {
  tracing = std::getenv("RAGNAP_ALLOC_TRACE") != nullptr;
  std::string error;
  auto driver = LevelDriver::Create(kContent, error);
  ASSERT_TRUE(driver) << error;
  if (withDraws) driver->Runtime().CollectDrawsWithoutPixels();
  ASSERT_TRUE(driver->StartLevel(prefab, error)) << error;
  ASSERT_TRUE(driver->GrabHand(error)) << prefab << ": " << error;
  // Warm up: the drag anchor exists, lists and pools have their capacity.
  for (int i = 0; i < 120; ++i) driver->DragFrame();
  const long dragging = CountSteady(*driver, "dragging", [&] { driver->DragFrame(); });
  EXPECT_EQ(dragging, 0) << prefab << ": " << dragging << " heap allocations in " << kFrames
                         << " frames of dragging a hand (RAGNAP_ALLOC_TRACE=1 prints where they come from)";
  driver->Release();
  // Asleep, or 20 s on for a level whose props never stop (a lift, a fan).
  const bool asleep = driver->WaitAsleep(20.0f);
  driver->Frames(60);
  const long resting = CountSteady(*driver, "resting", [&] { driver->Frame(); });
  EXPECT_EQ(resting, 0) << prefab << ": " << resting << " heap allocations in " << kFrames << " frames "
                        << (asleep ? "with everything asleep" : "20 s after letting go (it never sleeps)")
                        << " (RAGNAP_ALLOC_TRACE=1 prints where they come from)";
}

// Drawn frames too: the GL backend's draw lists, sorting, program look-ups and
// text layout keep their memory from one frame to the next. One level, with
// the HUD's labels and icons, the bubble and the room's meshes, reaches each
// of them; softpipe under a virtual display is too slow for the catalogue.
TEST(DrawnFrames, AllocateNothingOnceEveryListHasItsRoom) {
  std::string error;
  auto app = OpenTestWindow(270, 480, false, error);
  if (!app) RAGNAP_NO_WINDOW("no GL window: " << error);
  auto backend = engine::GlesBackend::Create(kContent, error);
  ASSERT_TRUE(backend) << error;
  auto driver = LevelDriver::Create(kContent, error, std::move(backend));
  ASSERT_TRUE(driver) << error;
  driver->Runtime().Renderer().SetFramebufferSize(app->DrawableSize());
  ASSERT_TRUE(driver->StartLevel("levels/teddy.json", error)) << error;
  tracing = std::getenv("RAGNAP_ALLOC_TRACE") != nullptr;
  bool dragging = false;
  const auto drawnFrame = [&] {
    if (dragging) {
      driver->DragFrame();
    } else {
      driver->Frame();
    }
    app->Present();
  };
  for (int i = 0; i < 20; ++i) drawnFrame();
  const long resting = CountOver(drawnFrame, 30);
  EXPECT_EQ(resting, 0) << resting << " heap allocations in 30 drawn frames with nothing held";
  ASSERT_TRUE(driver->GrabHand(error)) << error;
  dragging = true;
  for (int i = 0; i < 30; ++i) drawnFrame();
  const long dragged = CountOver(drawnFrame, 30);
  EXPECT_EQ(dragged, 0) << dragged << " heap allocations in 30 drawn frames of dragging a hand"
                         << " (RAGNAP_ALLOC_TRACE=1 prints where they come from)";
}

class SteadyFrames : public ::testing::TestWithParam<std::string> {};

TEST_P(SteadyFrames, AllocateNothingWhileDraggingOrResting) { ExpectSteadyFramesAllocateNothing(GetParam(), false); }

TEST_P(SteadyFrames, AllocateNothingWhileCollectingDraws) { ExpectSteadyFramesAllocateNothing(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(Catalogue, SteadyFrames, ::testing::ValuesIn(LevelDriver::CatalogueLevels(kContent)),
                         [](const auto& test) { return LevelDriver::Stem(test.param); });

}  // namespace
