// The game's own costs, headless: one frame of each shipped level, preparing
// a level, and start-up to the first frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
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
  for (auto _ : state) runtime->Frame(1.0f / 60.0f);
  state.SetLabel(game::GameManager::instance->CurrentScenePrefab()->Name());
}
BENCHMARK(LevelFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

/// The catalogue index that plays the level template at `path`, or -1.
int IndexOf(const std::string& path) {
  DataDir data;
  auto runtime = Boot(data, 0);
  if (!runtime) return -1;
  const game::GameManager& manager = *game::GameManager::instance;
  return game::GameManager::FirstIndexOf(*manager.gameData, manager.LevelList(), path);
}

/// One 60 Hz frame of a level while the player drags the hips round a
/// circle: the whole ragdoll awake on the drag spring. The flood is the
/// heaviest level (its rising water body spans the room, the head checks for
/// it and the mattress zone watches); the pillow, a level without moving
/// props, shows what the drag alone costs. 600 frames (10 s of play) stay
/// inside the water's 18 s rise.
void FrameWhileDragging(benchmark::State& state, const char* level) {
  const int index = IndexOf(level);
  DataDir data;
  auto runtime = index >= 0 ? Boot(data, index) : nullptr;
  if (!runtime) {
    state.SkipWithError("the level did not start");
    return;
  }
  const float frame = 1.0f / 60.0f;
  engine::Input& input = runtime->Scene().GetInput();
  runtime->Frame(frame);
  input.Press({540.0f, 1700.0f});
  runtime->Frame(frame);
  input.Release({540.0f, 1700.0f});
  game::JointController& joints = *game::GameManager::instance->GetSceneObject().GetComponent<game::JointController>();
  for (int i = 0; i < 120 && !joints.ready; ++i) runtime->Frame(frame);
  engine::Transform* hips = game::GameManager::instance->CurrentScenePrefab()->GetTransform().Find("Character/Hips");
  engine::Camera* camera = engine::Camera::Main(runtime->Scene());
  if (!joints.ready || !hips || !camera) {
    state.SkipWithError("the stage did not start");
    return;
  }
  const glm::vec2 centre = glm::vec2(camera->WorldToScreenPoint(hips->Position()));
  input.Press(centre);
  runtime->Frame(frame);
  int n = 0;
  for (auto _ : state) {
    const float angle = 0.02f * static_cast<float>(n++);
    input.Move(centre + 120.0f * glm::vec2(std::cos(angle) - 1.0f, std::sin(angle)));
    runtime->Frame(frame);
  }
  state.SetLabel(joints.GrabbedRigidbody() ? "dragging" : "not dragging");
}
BENCHMARK_CAPTURE(FrameWhileDragging, flood, "levels/flood.json")->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameWhileDragging, pillow, "levels/pillow.json")->Iterations(600)->Unit(benchmark::kMicrosecond);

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
