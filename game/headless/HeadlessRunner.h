#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/headless/Script.h"

namespace game {

struct RunnerOptions {
  std::filesystem::path contentDir;
  /// Empty: a fresh folder, removed afterwards.
  std::filesystem::path dataDir;
  /// Empty: the shipped content/remote_config.json.
  std::filesystem::path remoteConfig;
  /// Empty: no trace file (lines still go to `captured`).
  std::filesystem::path tracePath;
  /// Render with OpenGL ES in a hidden window (screenshots); otherwise nothing is drawn.
  bool drawPixels = false;
  /// With drawPixels: the window's multisampling and the shadow map size.
  int msaaSamples = 4;
  int shadowMapSize = 1024;
  /// Save a PNG of frame `screenshotFrame` (1-based), or of the last frame when 0.
  std::string screenshotPath;
  int screenshotFrame = 0;
  /// With drawPixels: hand only the frames a picture is taken of to the GPU.
  /// A screenshot step (and the last-frame picture) then draws one more frame
  /// first, a frame later than it would otherwise be taken.
  bool drawOnlyShots = false;
  /// The hidden window's size in pixels when drawing; zero: the app's default.
  glm::ivec2 windowSize{0, 0};
  /// Every trace line, for tests.
  std::vector<nlohmann::json>* captured = nullptr;
};

/// Plays a script against the real game with a fixed frame time and writes
/// every observable event as JSON lines: log, analytics, attribution, advert,
/// haptic, outcome, panel, level, dump, and a last "final" line.
class HeadlessRunner {
 public:
  /// 0 when every step ran; 1 when a step could not be done (a waitFor timed
  /// out, a click found no button...) with `error` saying which; 2 is left to
  /// the caller for a script that does not parse.
  static int Run(const Script& script, const RunnerOptions& options, std::string& error);
};

}  // namespace game
