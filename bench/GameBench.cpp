// The game's own costs, headless: one frame of each shipped level, preparing
// a level, and start-up to the first frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdlib.h>

#include "engine/platform/Log.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"
#include "game/effects/DrawWithMovement.h"

// Heap allocations made by this process, to show a per-frame path takes none.
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct DataDir {
  DataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ragnap-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~DataDir() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

std::unique_ptr<game::GameRuntime> Boot(const DataDir& data, int level) {
  engine::Log::SetConsole(false);
  game::GameOptions options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  options.dataDir = data.path;
  std::string error;
  auto runtime = game::GameRuntime::Create(std::move(options), error);
  if (!runtime) return nullptr;
  runtime->Settings().SetInt("Level", level);
  runtime->Frame(1.0f / 60.0f);
  return runtime;
}

/// One 60 Hz frame of a level at rest (about one physics step per frame).
void LevelFrame(benchmark::State& state) {
  DataDir data;
  auto runtime = Boot(data, static_cast<int>(state.range(0)));
  if (!runtime) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (int i = 0; i < 120; ++i) runtime->Frame(1.0f / 60.0f);
  for (auto _ : state) runtime->Frame(1.0f / 60.0f);
  state.SetLabel(game::GameManager::instance->CurrentScenePrefab()->Name());
}
BENCHMARK(LevelFrame)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

/// The snow level's probe painting one trail mark (its raycast and the two
/// full-map passes as issued; the null renderer draws nothing), on its own.
/// "allocs" counts heap allocations per mark: it must stay 0.
void SnowTrailMark(benchmark::State& state) {
  DataDir data;
  auto runtime = Boot(data, 6);
  if (!runtime) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (int i = 0; i < 60; ++i) runtime->Frame(1.0f / 60.0f);
  auto* painter = runtime->Scene().FindObjectOfType<game::DrawWithMovement>();
  if (!painter) {
    state.SkipWithError("level 7 has no DrawWithMovement: is it still the snow level?");
    return;
  }
  const long before = gAllocations.load();
  for (auto _ : state) painter->Update();
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
  state.SetLabel(game::GameManager::instance->CurrentScenePrefab()->Name());
}
BENCHMARK(SnowTrailMark)->Unit(benchmark::kMicrosecond);

/// Replacing the level: destroy the old instance, build the new one, first frame.
void LevelPreparation(benchmark::State& state) {
  DataDir data;
  auto runtime = Boot(data, 0);
  if (!runtime) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) {
    game::GameManager::instance->FailRestartLevel();
    runtime->Frame(1.0f / 60.0f);
  }
}
BENCHMARK(LevelPreparation)->Unit(benchmark::kMicrosecond);

/// Content loaded, main scene built, first level prepared and one frame run.
void StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    DataDir data;
    auto runtime = Boot(data, 0);
    benchmark::DoNotOptimize(runtime.get());
  }
}
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
