// The game's own costs, headless: a 60 Hz frame of every catalogue level
// while a hand is dragged and once everything rests (time and heap
// allocations per frame), preparing a level, and start-up to the first frame.
//
//   GameBench [--benchmark_filter=Resting] [--benchmark_repetitions=5]

#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"
#include "tests/support/LevelDriver.h"

namespace {

using game::testing::LevelDriver;

const char* const kContent = RAGNAP_SOURCE_DIR "/content";

/// Time per frame from the timed loop; allocations per frame from `frame`
/// run 300 more times outside it (the benchmark library allocates a little
/// of its own around the loop).
template <class F>
void Report(benchmark::State& state, long frames, F&& frame) {
  constexpr int kCounted = 300;
  const long before = alloc_count::Count();
  for (int i = 0; i < kCounted; ++i) frame();
  const long allocations = alloc_count::Count() - before;
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / kCounted);
  state.counters["s/frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// Frames with the level's hand dragged round a circle.
void Dragging(benchmark::State& state, const std::string& prefab) {
  std::string error;
  auto driver = LevelDriver::Create(kContent, error);
  if (!driver || !driver->StartLevel(prefab, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!driver->GrabHand(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 60; ++i) driver->DragFrame();
  long frames = 0;
  for (auto _ : state) {
    driver->DragFrame();
    ++frames;
  }
  Report(state, frames, [&] { driver->DragFrame(); });
}

/// Frames once the whole level sleeps.
void Resting(benchmark::State& state, const std::string& prefab) {
  std::string error;
  auto driver = LevelDriver::Create(kContent, error);
  if (!driver || !driver->StartLevel(prefab, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!driver->WaitAsleep(20.0f)) {
    state.SkipWithError("the level does not fall asleep in 20 s");
    return;
  }
  driver->Frames(60);
  long frames = 0;
  for (auto _ : state) {
    driver->Frame();
    ++frames;
  }
  Report(state, frames, [&] { driver->Frame(); });
}

/// Replacing the level: destroy the old instance, build the new one, first frame.
void LevelPreparation(benchmark::State& state) {
  std::string error;
  auto driver = LevelDriver::Create(kContent, error);
  if (!driver) {
    state.SkipWithError(error.c_str());
    return;
  }
  driver->Frame();
  for (auto _ : state) {
    game::GameManager::instance->FailRestartLevel();
    driver->Frame();
  }
}
BENCHMARK(LevelPreparation)->Unit(benchmark::kMicrosecond);

/// Content loaded, main scene built, first level prepared and one frame run.
void StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    auto driver = LevelDriver::Create(kContent, error);
    if (!driver) {
      state.SkipWithError(error.c_str());
      break;
    }
    driver->Frame();
    benchmark::DoNotOptimize(driver.get());
  }
}
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (const std::string& prefab : LevelDriver::CatalogueLevels(kContent)) {
    const std::string stem = LevelDriver::Stem(prefab);
    benchmark::RegisterBenchmark(("Dragging/" + stem).c_str(), Dragging, prefab)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Resting/" + stem).c_str(), Resting, prefab)->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
