// Drawn frames and start-up through the real game, into a window: what a
// phone's frame is made of once the GL driver's share counts. Needs a
// display; under Xvfb it is Mesa's software GL, where fragment shading is
// almost the whole frame, as on a phone's GPU.
//
// DrawnFrame/<level>/<w>x<h>: a level as it starts (the sleeper lying, the
// player about to grab), one game frame, drawn, finished (glFinish, so the
// time is the GPU's work and not just queueing it) and presented; wall time.
// StartToFirstFrame/cold: a window opened, the GL backend and the game
// created on an empty data folder, the first frame drawn and finished.
// StartToFirstFrame/stored: the same on a data folder an earlier start
// already used (whatever it keeps for the next start, it finds).
//
//   taskset -c 12 xvfb-run -a -s "-screen 0 1200x2000x24" DrawnBench --benchmark_repetitions=5

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/GlesBackend.h"
#include "game/GameRuntime.h"
#include "tests/support/LevelDriver.h"

namespace {

using game::testing::LevelDriver;

const char* const kContent = RAGNAP_SOURCE_DIR "/content";

std::unique_ptr<engine::SdlApp> OpenWindow(int width, int height, std::string& error) {
  engine::SdlAppOptions options;
  options.pauseWhenInactive = false;
  options.vsync = false;
  options.resizable = false;
  options.width = width;
  options.height = height;
  return engine::SdlApp::Open(options, error);
}

void DrawnFrame(benchmark::State& state, const std::string& prefab, int width, int height) {
  std::string error;
  auto app = OpenWindow(width, height, error);
  auto backend = app ? engine::GlesBackend::Create(kContent, error) : nullptr;
  if (!backend) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  auto driver = LevelDriver::Create(kContent, error, std::move(backend));
  if (!driver) {
    state.SkipWithError(error.c_str());
    return;
  }
  driver->Runtime().Renderer().SetFramebufferSize(app->DrawableSize());
  if (!driver->StartLevel(prefab, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto frame = [&] {
    driver->Frame();
    glFinish();
    app->Present();
  };
  for (int i = 0; i < 10; ++i) frame();
  for (auto _ : state) frame();
  const glm::ivec2 drawn = app->DrawableSize();
  state.SetLabel(app->VideoDriver() + " " + std::to_string(drawn.x) + "x" + std::to_string(drawn.y));
}

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ragnap-start-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

/// One start on `dataDir`: false (the benchmark told why) when it cannot.
bool StartOnce(benchmark::State& state, const std::filesystem::path& dataDir) {
  engine::Log::SetConsole(false);
  std::string error;
  auto app = OpenWindow(540, 960, error);
  auto backend = app ? engine::GlesBackend::Create(kContent, error) : nullptr;
  if (!backend) {
    state.SkipWithError(("no window: " + error).c_str());
    return false;
  }
  game::GameOptions options;
  options.contentDir = kContent;
  options.dataDir = dataDir;
  options.adverts.autoClose = true;
  options.backend = std::move(backend);
  auto runtime = game::GameRuntime::Create(std::move(options), error);
  if (!runtime) {
    state.SkipWithError(error.c_str());
    return false;
  }
  runtime->Renderer().SetFramebufferSize(app->DrawableSize());
  runtime->Frame(LevelDriver::kFrame);
  glFinish();
  app->Present();
  return true;
}

void StartToFirstFrame(benchmark::State& state, bool stored) {
  TempFolder kept;
  if (stored && !StartOnce(state, kept.path)) return;
  for (auto _ : state) {
    if (stored) {
      if (!StartOnce(state, kept.path)) return;
    } else {
      TempFolder fresh;
      if (!StartOnce(state, fresh.path)) return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* level : {"teddy", "snow", "window"}) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
      const std::string name = std::string("DrawnFrame/") + level + "/" + std::to_string(w) + "x" + std::to_string(h);
      benchmark::RegisterBenchmark(name.c_str(), DrawnFrame, std::string("levels/") + level + ".json", w, h)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  benchmark::RegisterBenchmark("StartToFirstFrame/cold", StartToFirstFrame, false)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(5);
  benchmark::RegisterBenchmark("StartToFirstFrame/stored", StartToFirstFrame, true)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(5);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
