#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

namespace game {

class GameRuntime;

/// Records a played session (the window's `--record FILE`) as a headless
/// script: the settings and remote values it started from, the window size,
/// and for every frame its real frame time and the input calls before it.
/// The script also carries the session's final state, so replaying it
/// (`ragnap --headless --script FILE`) fails unless it ends the same way:
/// a player's bug report becomes a reproducible script.
class SessionRecorder {
 public:
  /// Call once the runtime exists, before its first frame.
  void Start(GameRuntime& runtime);
  /// Call just before each frame with the seconds it will run.
  void BeforeFrame(float seconds);
  /// Stops listening and writes the script; false with `error` set when the
  /// file cannot be written.
  [[nodiscard]] bool Finish(const std::filesystem::path& path, std::string& error);

  /// The script so far (tests).
  nlohmann::json Script() const;

 private:
  GameRuntime* runtime_ = nullptr;
  nlohmann::json head_;
  nlohmann::json steps_ = nlohmann::json::array();
  std::vector<engine::InputEvent> pending_;
  glm::vec2 screen_{0.0f};
  nlohmann::json final_;
};

}  // namespace game
