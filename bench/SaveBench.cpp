// What a save costs the frame it happens in: the settings store's Save() with its two fsyncs (the
// file, then the folder), as the game does at every level change, written in the frame or handed
// to the store's writer thread; and the whole level completion (GameManager::LevelCompleted,
// which saves) on a running game, both ways.
//
// The files go to $RAGNAP_BENCH_DIR, else the system temp folder: point it at the storage to
// judge (a tmpfs makes fsync free and says nothing). "frame ms" is the time the calling thread
// spent; "disk ms" (background only) is how long the write then took on the writer thread,
// measured by waiting for it outside the timed part. A fixed count of saves: the background
// ones cost the frame so little that a minimum time would mean millions of real writes.
//
//   SaveBench [--benchmark_filter=Save]

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"

namespace {

using Clock = std::chrono::steady_clock;

struct BenchFolder {
  std::filesystem::path path;
  BenchFolder() {
    const char* env = std::getenv("RAGNAP_BENCH_DIR");
    const std::filesystem::path base = env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path();
    std::string pattern = (base / "ragnap-save-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  /// "tmpfs" when the folder is in memory, where an fsync costs nothing.
  std::string Kind() const {
    struct statfs fs {};
    if (statfs(path.c_str(), &fs) != 0) return "?";
    return fs.f_type == 0x01021994 ? "tmpfs" : "disk";
  }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// The store as the game fills it: four keys, about 60 bytes.
void Save(benchmark::State& state, bool background) {
  engine::Log::SetConsole(false);
  BenchFolder folder;
  if (folder.path.empty()) {
    state.SkipWithError("no bench folder");
    return;
  }
  engine::SettingsStore store(folder.path / "settings.json");
  store.SetWriteInBackground(background);
  store.Load();
  store.SetInt("Haptic", 1);
  store.SetInt("Sound", 1);
  int level = 0;
  double frameMs = 0, diskMs = 0, worstFrameMs = 0;
  for (auto _ : state) {
    store.SetInt("Level", ++level);
    store.SetInt("Coin", level * 100);
    const auto start = Clock::now();
    const bool saved = store.Save();
    const auto afterSave = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(afterSave - start).count());
    if (!store.Flush() || !saved) {
      state.SkipWithError("save failed");
      return;
    }
    const double ms = Ms(afterSave - start);
    frameMs += ms;
    worstFrameMs = std::max(worstFrameMs, ms);
    diskMs += Ms(Clock::now() - afterSave);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame ms"] = frameMs / n;
  state.counters["worst frame ms"] = worstFrameMs;
  if (background) state.counters["disk ms"] = diskMs / n;
  state.SetLabel(folder.Kind());
}

void SaveInTheFrame(benchmark::State& state) { Save(state, false); }
void SaveInTheBackground(benchmark::State& state) { Save(state, true); }
BENCHMARK(SaveInTheFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(SaveInTheBackground)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

/// The level completion the game runs in a frame: index, coins, analytics, and the save.
void LevelCompleted(benchmark::State& state, bool background) {
  engine::Log::SetConsole(false);
  BenchFolder folder;
  game::GameOptions options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  options.dataDir = folder.path;
  options.saveInBackground = background;
  std::string error;
  auto runtime = game::GameRuntime::Create(std::move(options), error);
  if (!runtime) {
    state.SkipWithError(error.c_str());
    return;
  }
  runtime->Frame(1.0f / 60.0f);
  game::GameManager* manager = game::GameManager::instance;
  double worstMs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    manager->LevelCompleted();
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    worstMs = std::max(worstMs, Ms(end - start));
    // The next level change comes much later; the write has long landed by then.
    if (!runtime->Settings().Flush()) {
      state.SkipWithError("save failed");
      return;
    }
  }
  state.counters["worst ms"] = worstMs;
  state.SetLabel(folder.Kind());
}

void LevelCompletedSavingInTheFrame(benchmark::State& state) { LevelCompleted(state, false); }
void LevelCompletedSavingInTheBackground(benchmark::State& state) { LevelCompleted(state, true); }
BENCHMARK(LevelCompletedSavingInTheFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(LevelCompletedSavingInTheBackground)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
