// ragnap: the game in a window, the headless runner, and the content tools.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include <SDL.h>

#include "engine/app/WindowedRun.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/GlesBackend.h"
#include "game/GameRuntime.h"
#include "game/services/DeviceHaptics.h"
#include "game/headless/HeadlessRunner.h"
#include "game/headless/Script.h"
#include "game/headless/SessionRecorder.h"
#include "game/tools/ContentCheck.h"
#include "game/tools/PoseTool.h"

namespace {

/// The content folder: the one asked for (--content, else RAGNAP_CONTENT),
/// else the first place a player's copy keeps it. Empty with `error` set
/// (naming every place looked) when there is none.
std::filesystem::path FindContent(const std::string& asked, std::string& error) {
  std::vector<std::filesystem::path> places;
  if (!asked.empty()) {
    places.emplace_back(asked);
  } else if (const char* env = std::getenv("RAGNAP_CONTENT"); env && *env) {
    places.emplace_back(env);
  } else {
    places = engine::ContentFolder::DefaultPlaces(RAGNAP_CONTENT_FROM_BINARY, RAGNAP_INSTALLED_CONTENT);
  }
  const auto found = engine::ContentFolder::Find(places, "main.json", error);
  if (!found) {
    error += "; name the folder with --content DIR";
    return {};
  }
  return *found;
}

/// The player's data: SDL's per-user folder (on Android, the app's own).
std::filesystem::path DefaultDataDir() {
  char* pref = SDL_GetPrefPath("ragnap", "ragnap");
  std::filesystem::path path = pref ? pref : ".ragnap";
  SDL_free(pref);
  return path;
}

/// How the window draws: multisampling and the sun's shadow map size.
struct Graphics {
  int msaa = 4;
  int shadowMap = engine::GlesBackend::kDefaultShadowMapSize;
  bool shotsOnly = false;
};

/// `--window`'s WIDTHxHEIGHT; false, having said why, when it is not one.
bool ParseWindow(const std::string& window, int& width, int& height) {
  int w = 0, h = 0;
  char extra = 0;
  if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
    std::fprintf(stderr, "ragnap: --window: expected WIDTHxHEIGHT such as 1080x1920, not \"%s\"\n", window.c_str());
    return false;
  }
  width = w;
  height = h;
  return true;
}

int Play(const std::filesystem::path& content, std::filesystem::path dataDir, const std::filesystem::path& remote,
         const Graphics& graphics, const std::string& record, const std::string& window) {
  engine::SdlAppOptions options;
  options.msaaSamples = graphics.msaa;
  if (!window.empty() && !ParseWindow(window, options.width, options.height)) return 2;
  std::string error;
  auto app = engine::SdlApp::Open(options, error);
  if (!app) {
    std::fprintf(stderr, "ragnap: %s\n", error.c_str());
    return 1;
  }
  auto backend = engine::GlesBackend::Create(content, error, graphics.shadowMap);
  if (!backend) {
    std::fprintf(stderr, "ragnap: %s\n", error.c_str());
    return 1;
  }
  game::GameOptions game;
  game.contentDir = content;
  game.dataDir = dataDir.empty() ? DefaultDataDir() : std::move(dataDir);
  game.remoteConfig = remote;
  game.backend = std::move(backend);
  game.haptics = std::make_unique<game::DeviceHaptics>();
  game.sound = true;
  game.saveInBackground = true;
  auto runtime = game::GameRuntime::Create(std::move(game), error);
  if (!runtime) {
    std::fprintf(stderr, "ragnap: %s\n", error.c_str());
    return 1;
  }
  app->SetSaveCallback([&] { runtime->Save(); });
  // The background (and focus loss, when the options ask) holds the sound
  // with the frames: Android keeps a paused app's mixer running otherwise.
  app->SetPauseCallback([&](bool paused) { runtime->Audio().SetPaused(paused); });
  app->SetLowMemoryCallback([&] { runtime->OnLowMemory(); });
  game::SessionRecorder recorder;
  runtime->Scene().GetInput().SetScreenSize(glm::vec2(app->WindowSize()));
  if (!record.empty()) recorder.Start(*runtime);
  const auto frame = [&](float seconds) {
    if (!record.empty()) recorder.BeforeFrame(seconds);
    runtime->Frame(seconds);
  };
  if (!engine::RunWindowed(*app, runtime->Scene(), runtime->Renderer(), {}, frame, error)) {
    std::fprintf(stderr, "ragnap: %s\n", error.c_str());
    return 1;
  }
  if (!record.empty()) {
    if (!recorder.Finish(record, error)) {
      std::fprintf(stderr, "ragnap: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "ragnap: session recorded in %s\n", record.c_str());
  }
  return 0;
}

int Headless(const std::filesystem::path& content, const std::filesystem::path& dataDir,
             const std::filesystem::path& remote, const std::string& scriptPath, const std::string& tracePath,
             const std::string& screenshot, int frames, const Graphics& graphics, const std::string& window) {
  nlohmann::json json;
  game::Script script;
  std::string error;
  if (scriptPath.empty()) {
    // A screenshot of the game as it starts: wait the frames, take the picture.
    json = {{"steps", nlohmann::json::array({{{"frames", std::max(frames, 1)}}})}};
  } else {
    std::string text;
    if (!engine::FileSystem::ReadText(scriptPath, text, error)) {
      std::fprintf(stderr, "script: cannot read %s\n", scriptPath.c_str());
      return 2;
    }
    json = nlohmann::json::parse(text, nullptr, false, true);
    if (json.is_discarded()) {
      std::fprintf(stderr, "script: %s is not valid JSON\n", scriptPath.c_str());
      return 2;
    }
  }
  if (!game::Script::Parse(json, script, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  game::RunnerOptions options;
  options.contentDir = content;
  options.dataDir = dataDir;
  options.remoteConfig = remote;
  options.tracePath = tracePath;
  options.screenshotPath = screenshot;
  options.screenshotFrame = scriptPath.empty() ? 0 : frames;
  options.drawPixels = !screenshot.empty();
  options.msaaSamples = graphics.msaa;
  options.shadowMapSize = graphics.shadowMap;
  options.drawOnlyShots = graphics.shotsOnly;
  if (!window.empty() && !ParseWindow(window, options.windowSize.x, options.windowSize.y)) return 2;
  const int code = game::HeadlessRunner::Run(script, options, error);
  if (code != 0) std::fprintf(stderr, "%s\n", error.c_str());
  return code;
}

}  // namespace

// The game's entry point, in the game library: SDL's Android activity loads
// the library and calls SDL_main on its own thread; on the desktop the
// launcher (Launcher.cpp) calls it from main().
int SDL_main(int argc, char* argv[]) {
  CLI::App cli{"ragnap: a floppy ragdoll physics puzzle game"};
  std::string content;
  std::string dataDir;
  std::string remote;
  bool headless = false;
  std::string script;
  std::string trace;
  std::string screenshot;
  int frames = 0;
  std::string record;
  cli.add_option("--content", content,
                 "content folder (default: content/ beside the binary, then the installed data folder)");
  cli.add_option("--data-dir", dataDir, "where settings and analytics are kept (headless: a fresh folder)");
  cli.add_option("--remote-config", remote, "remote configuration JSON (default: content/remote_config.json)");
  cli.add_flag("--headless", headless, "play a script with a fixed frame time, drawing nothing");
  cli.add_option("--script", script, "headless script (JSON)");
  cli.add_option("--trace", trace, "write every observable event here as JSON lines");
  cli.add_option("--screenshot", screenshot, "save frame --frames (or the last one) as a PNG; needs a display");
  cli.add_option("--frames", frames, "the frame to save with --screenshot");
  cli.add_option("--record", record, "window: write the session's input as a headless script (replay it with --script)");
  Graphics graphics;
  cli.add_option("--msaa", graphics.msaa, "samples per pixel of the window (0: no multisampling)")
      ->capture_default_str()
      ->check(CLI::IsMember({0, 2, 4, 8}));
  cli.add_option("--shadow-map", graphics.shadowMap, "the sun's shadow map, texels a side")
      ->capture_default_str()
      ->check(CLI::Range(256, 8192));
  std::string window;
  cli.add_option("--window", window, "window size, WIDTHxHEIGHT (default 540x960): the game's window, or --screenshot's");
  cli.add_flag("--shots-only", graphics.shotsOnly,
               "with --screenshot: draw only the frames a picture is taken of (much quicker; same pictures)");

  CLI::App* check = cli.add_subcommand("check", "validate every content file");
  std::string checkDir;
  check->add_option("dir", checkDir, "content folder (default: --content)");

  CLI::App* pose = cli.add_subcommand("pose", "write the start pose of a level's character");
  std::string poseLevel;
  std::string poseOut;
  float settle = 0.0f;
  pose->add_option("template", poseLevel, "level template, relative to the content folder")->required();
  pose->add_option("--out", poseOut, "pose file to write")->required();
  pose->add_option("--settle", settle, "seconds to let the character fall and settle first (0: as placed; at most 60)");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 prints the message (or the help); its own codes (105, 106, ...)
    // are not ours: asking for help is a success, anything else a usage
    // error, as for a malformed script.
    return cli.exit(e) == static_cast<int>(CLI::ExitCodes::Success) ? 0 : 2;
  }
  engine::Log::SetConsole(!headless || trace.empty());

  if (*check && !checkDir.empty()) return game::CheckContent(checkDir, std::cout);
  std::string error;
  const std::filesystem::path found = FindContent(content, error);
  if (found.empty() && !error.empty()) {
    std::fprintf(stderr, "ragnap: %s\n", error.c_str());
    return 1;
  }
  content = found.string();
  if (*check) return game::CheckContent(content, std::cout);
  if (*pose) return game::WritePose(content, poseLevel, poseOut, settle, std::cerr);
  if (headless || !screenshot.empty()) {
    if (headless && script.empty() && screenshot.empty()) {
      std::fprintf(stderr, "ragnap: --headless needs --script (or --screenshot)\n");
      return 2;
    }
    return Headless(content, dataDir, remote, script, trace, screenshot, frames, graphics, window);
  }
  return Play(content, dataDir, remote, graphics, record, window);
}
