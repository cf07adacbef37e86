// The game's own costs, headless: one frame of each shipped level, preparing
// a level, and start-up to the first frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <stdlib.h>
#include <vector>

#include "AllocationCounter.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"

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
  const long before = gAllocations.load();
  long frames = 0;
  for (auto _ : state) {
    runtime->Frame(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(std::max(1L, frames));
  state.SetLabel(game::GameManager::instance->CurrentScenePrefab()->Name());
}
BENCHMARK(LevelFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

/// A finger move of a winning script: to a world point over some seconds, then a pause.
struct Move {
  glm::vec3 to;
  float over;
  float pause;
};

struct SpawningLevel {
  const char* path;
  std::vector<Move> moves;
};

/// The item levels that make objects while they are played (water drops,
/// meal portions), with the moves of their winning scripts.
const SpawningLevel kSpawningLevels[] = {
    {"levels/fire.json", {{{-0.75f, 0.45f, -0.95f}, 0.8f, 0.4f}, {{0.75f, 0.5f, 0.5f}, 1.5f, 0.8f}}},
    {"levels/pot.json", {{{-0.75f, 0.4f, -0.8f}, 0.8f, 0.4f}, {{0.7f, 0.6f, 0.5f}, 1.5f, 2.0f}}},
};

/// One frame of an item level after it has been won (the drops poured, the
/// pot filled) and everything it made has settled: what was spawned must not
/// keep costing, and a steady frame allocates nothing (counted per frame).
void SpawningLevelFrame(benchmark::State& state) {
  const SpawningLevel& spawning = kSpawningLevels[state.range(0)];
  DataDir data;
  auto runtime = Boot(data, 0);
  if (!runtime) {
    state.SkipWithError("the game did not start");
    return;
  }
  game::GameManager& manager = *game::GameManager::instance;
  const int index = game::GameManager::FirstIndexOf(*manager.gameData, manager.LevelList(), spawning.path);
  if (index < 0) {
    state.SkipWithError("the level is not in the catalogue");
    return;
  }
  runtime.reset();
  runtime = Boot(data, index);
  constexpr float kFrame = 1.0f / 60.0f;
  auto frames = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) runtime->Frame(kFrame);
  };
  engine::Input& input = runtime->Scene().GetInput();
  auto screen = [&](glm::vec3 world) {
    return glm::vec2(engine::Camera::Main(runtime->Scene())->WorldToScreenPoint(world));
  };
  // Start the stage as a player does, then play the winning moves.
  frames(0.5f);
  input.Press({540.0f, 1700.0f});
  runtime->Frame(kFrame);
  input.Release({540.0f, 1700.0f});
  frames(1.0f);
  engine::SceneObject* level = game::GameManager::instance->CurrentScenePrefab();
  engine::Transform* hand = level->GetTransform().Find("Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand");
  glm::vec2 pointer = screen(hand->Position());
  input.Press(pointer);
  runtime->Frame(kFrame);
  for (const Move& move : spawning.moves) {
    const glm::vec2 from = pointer;
    const glm::vec2 to = screen(move.to);
    const int steps = std::max(1, static_cast<int>(move.over / kFrame + 0.5f));
    for (int i = 1; i <= steps; ++i) {
      pointer = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      input.Move(pointer);
      runtime->Frame(kFrame);
    }
    frames(move.pause);
  }
  input.Release(pointer);
  frames(20.0f);  // the outcome panel fades in; the copies come to rest
  const long before = gAllocations.load();
  long frameCount = 0;
  for (auto _ : state) {
    runtime->Frame(kFrame);
    ++frameCount;
  }
  int objects = 0;
  level->VisitSubtree(true, [&](const engine::SceneObject&) {
    ++objects;
    return true;
  });
  state.counters["allocs/frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(std::max(1L, frameCount));
  state.counters["levelObjects"] = objects;
  state.SetLabel(level->Name());
}
BENCHMARK(SpawningLevelFrame)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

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
