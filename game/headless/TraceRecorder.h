#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class GameRuntime;

/// Writes a headless run's trace: one JSON line per observable event, each
/// with the frame number and a kind. Log lines, analytics, adverts, haptic
/// pulses, sounds and attribution come from the services' sinks as they happen;
/// panels, accepted outcomes and prepared levels are read off the game's
/// state after each frame (Observe).
class TraceRecorder {
 public:
  TraceRecorder() = default;
  ~TraceRecorder();
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  /// `path` may be empty (no file); `captured`, if set, gets every line too.
  /// A file that stops taking lines (a full disk, /dev/full) is remembered: see WriteError.
  [[nodiscard]] bool Open(const std::filesystem::path& path, std::vector<nlohmann::json>* captured, std::string& error);
  /// Log lines from now on (start-up's included).
  void ListenToLog();
  /// The runtime's services and frame clock, until Detach.
  void Attach(GameRuntime& runtime);
  void Detach();

  void Emit(nlohmann::json line);
  /// After each frame.
  void Observe();
  /// The last line: level index, coins, `ready` and the whole settings store.
  void Final();
  /// What the last line says about `runtime` (without frame and kind).
  static nlohmann::json FinalState(GameRuntime& runtime);

  /// Empty while every line reached the file; else "trace: cannot write <path>: <why>".
  const std::string& WriteError() const { return writeError_; }

  int Outcomes() const { return outcomes_; }
  int Levels() const { return levels_; }
  int Panels() const { return panels_; }
  /// The names of the sounds heard so far, in order (the "sound" lines).
  const std::vector<std::string>& Sounds() const { return sounds_; }
  /// "completed" or "failed", or empty before the first outcome.
  const std::string& LastOutcome() const { return lastOutcome_; }

 private:
  void Outcome(const char* result);

  std::ofstream file_;
  std::string path_;
  std::string writeError_;
  std::vector<nlohmann::json>* captured_ = nullptr;
  GameRuntime* runtime_ = nullptr;
  int logSink_ = -1, analyticsSink_ = -1, advertSink_ = -1, hapticSink_ = -1, attributionSink_ = -1, soundSink_ = -1;
  bool completedShown_ = false, failedShown_ = false, wasReady_ = false;
  engine::Ref<engine::SceneObject> lastLevel_;
  int outcomes_ = 0, levels_ = 0, panels_ = 0;
  std::string lastOutcome_;
  std::vector<std::string> sounds_;
};

}  // namespace game
