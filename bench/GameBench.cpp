// The game's own costs, headless: a 60 Hz frame of every catalogue level
// while a hand is dragged and once everything rests (time and heap
// allocations per frame), preparing a level, and start-up to the first frame.
//
//   GameBench [--benchmark_filter=Resting] [--benchmark_repetitions=5]

#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/AllocationCounter.h"
#include "tests/support/LevelDriver.h"
#include "engine/platform/Log.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"
#include "game/effects/DrawWithMovement.h"

namespace {

using game::testing::LevelDriver;

const char* const kContent = RAGNAP_SOURCE_DIR "/content";

std::vector<std::string> CatalogueLevels() {
  std::ifstream in(std::string(kContent) + "/catalogue.json");
  const nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false, true);
  std::vector<std::string> out;
  if (!catalogue.is_object()) return out;
  for (const auto& set : catalogue.value("sets", nlohmann::json::array())) {
    for (const auto& level : set.value("Levels", nlohmann::json::array())) out.push_back(level.value("levelPrefab", ""));
  }
  return out;
}

/// The first bone called `name` under the level, as a path from the level root.
std::string BonePath(engine::SceneObject& level, const std::string& name) {
  std::string found;
  level.VisitSubtree(false, [&](const engine::SceneObject& o) {
    if (o.Name() != name || !o.GetComponent<engine::RigidBody>()) return true;
    std::string path = o.Name();
    for (const engine::Transform* t = o.GetTransform().Parent(); t && &t->GetSceneObject() != &level; t = t->Parent()) {
      path = t->GetSceneObject().Name() + "/" + path;
    }
    found = path;
    return false;
  });
  return found;
}

void Report(benchmark::State& state, long allocations, long frames) {
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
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
  std::string hand = BonePath(*driver->Level(), "Hand");
  if (hand.empty()) hand = BonePath(*driver->Level(), "Hips");
  if (!driver->Grab(hand, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 60; ++i) driver->DragFrame();
  long frames = 0;
  const long before = alloc_count::Count();
  for (auto _ : state) {
    driver->DragFrame();
    ++frames;
  }
  Report(state, alloc_count::Count() - before, frames);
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
  const long before = alloc_count::Count();
  for (auto _ : state) {
    driver->Frame();
    ++frames;
  }
  Report(state, alloc_count::Count() - before, frames);
}
/// The snow level's probe painting one trail mark (its raycast and the two
/// full-map passes as issued; the null renderer draws nothing), on its own.
/// "allocs" counts heap allocations per mark: it must stay 0.
void SnowTrailMark(benchmark::State& state) {
  std::string error;
  auto driver = LevelDriver::Create(kContent, error);
  if (!driver || !driver->StartLevel("levels/snow.json", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  driver->Frames(60);
  auto* painter = driver->Runtime().Scene().FindObjectOfType<game::DrawWithMovement>();
  if (!painter) {
    state.SkipWithError("levels/snow.json has no DrawWithMovement");
    return;
  }
  const long before = alloc_count::Count();
  for (auto _ : state) painter->Update();
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(alloc_count::Count() - before), benchmark::Counter::kAvgIterations);
  state.SetLabel(game::GameManager::instance->CurrentScenePrefab()->Name());
}
BENCHMARK(SnowTrailMark)->Unit(benchmark::kMicrosecond);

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
  for (const std::string& prefab : CatalogueLevels()) {
    const auto slash = prefab.find_last_of('/');
    const std::string stem = prefab.substr(slash + 1, prefab.find_last_of('.') - slash - 1);
    benchmark::RegisterBenchmark(("Dragging/" + stem).c_str(), Dragging, prefab)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Resting/" + stem).c_str(), Resting, prefab)->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
