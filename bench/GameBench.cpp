// The game's own costs, headless: one frame of each shipped level, preparing
// a level, and start-up to the first frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>

#include "engine/platform/Log.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"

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
BENCHMARK(LevelFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

/// One 60 Hz frame of the level played from the template at `path`, found in
/// the catalogue whatever its order (the household levels: the laundry's two
/// hanging clothes and the television's beam and flicker are the heaviest).
void NamedLevelFrame(benchmark::State& state, const char* path) {
  DataDir data;
  int index = -1;
  if (auto probe = Boot(data, 0)) {
    const game::GameManager& game = *game::GameManager::instance;
    if (game.gameData) index = game::GameManager::FirstIndexOf(*game.gameData, game.LevelList(), path);
  }
  if (index < 0) {
    state.SkipWithError("the level is not in the catalogue");
    return;
  }
  DataDir fresh;
  auto runtime = Boot(fresh, index);
  if (!runtime) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (int i = 0; i < 120; ++i) runtime->Frame(1.0f / 60.0f);
  for (auto _ : state) runtime->Frame(1.0f / 60.0f);
  state.SetLabel(game::GameManager::instance->CurrentScenePrefab()->Name());
}
BENCHMARK_CAPTURE(NamedLevelFrame, laundry, "levels/laundry.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(NamedLevelFrame, tv, "levels/tv.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(NamedLevelFrame, scissors, "levels/scissors.json")->Unit(benchmark::kMicrosecond);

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
