// A steady-state frame of the real game loop makes no heap allocation: a
// phone's allocator is slow and allocation in the frame loop shows up as
// jitter. Every catalogue level is played as a player does: a hand dragged
// round a circle, then everything left to fall asleep.
//
// This program counts every allocation (tests/support/AllocationCounter.h).
// With RAGNAP_ALLOC_TRACE=1 in the environment a failing level also prints
// the call stack of each allocation it counted.

#include <gtest/gtest.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>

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

/// Allocations over `kFrames` frames of `frame`.
template <class F>
long CountOver(F&& frame) {
  if (tracing) alloc_count::onAllocation = PrintStack;
  const long before = alloc_count::Count();
  for (int i = 0; i < kFrames; ++i) frame();
  const long made = alloc_count::Count() - before;
  alloc_count::onAllocation = nullptr;
  return made;
}

/// Levels that still allocate, each with where; skipped by name so the gap
/// shows in every run instead of hiding behind a looser limit.
const std::pair<const char*, const char*> kStillAllocating[] = {
    {"levels/snore.json",
     "every bone contact calls Knife::Finish, whose Emoji::SwitchFace copies the face's asset references"},
    {"levels/road.json", "the countdown's end hands UIHandler::Fade a std::function for the car's panel"},
    {"levels/balloon.json", "the countdown's end fails the level inside the counted frames: the analytics line "
                            "is built as JSON"},
    {"levels/pizza.json", "the hand's drag circle wins the level inside the counted frames (Pizza::OnTriggerEnter): "
                          "the analytics line is built as JSON and the level number stored"},
};

class SteadyFrames : public ::testing::TestWithParam<std::string> {};

TEST_P(SteadyFrames, AllocateNothingWhileDraggingOrResting) {
  const std::string& prefab = GetParam();
  for (const auto& [level, where] : kStillAllocating) {
    if (prefab == level) GTEST_SKIP() << prefab << " still allocates: " << where;
  }
  tracing = std::getenv("RAGNAP_ALLOC_TRACE") != nullptr;
  std::string error;
  auto driver = LevelDriver::Create(kContent, error);
  ASSERT_TRUE(driver) << error;
  ASSERT_TRUE(driver->StartLevel(prefab, error)) << error;
  ASSERT_TRUE(driver->GrabHand(error)) << prefab << ": " << error;
  // Warm up: the drag anchor exists, lists and pools have their capacity.
  for (int i = 0; i < 120; ++i) driver->DragFrame();
  const long dragging = CountOver([&] { driver->DragFrame(); });
  EXPECT_EQ(dragging, 0) << prefab << ": " << dragging << " heap allocations in " << kFrames
                         << " frames of dragging a hand (RAGNAP_ALLOC_TRACE=1 prints where they come from)";
  driver->Release();
  // Asleep, or 20 s on for a level whose props never stop (a lift, a fan).
  const bool asleep = driver->WaitAsleep(20.0f);
  driver->Frames(60);
  const long resting = CountOver([&] { driver->Frame(); });
  EXPECT_EQ(resting, 0) << prefab << ": " << resting << " heap allocations in " << kFrames << " frames "
                        << (asleep ? "with everything asleep" : "20 s after letting go (it never sleeps)")
                        << " (RAGNAP_ALLOC_TRACE=1 prints where they come from)";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SteadyFrames, ::testing::ValuesIn(LevelDriver::CatalogueLevels(kContent)),
                         [](const auto& test) { return LevelDriver::Stem(test.param); });

}  // namespace
