#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The debug log. Game code writes exact lines ("Level Index Value: 0,1,2");
/// sinks decide where they go (console, a headless trace, a test capture).
/// Main thread only, like everything else in the runtime.
class Log {
 public:
  enum class Level { Debug, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  /// A line the game itself writes; traces and tests read these exactly.
  static void Debug(std::string_view line) { Write(Level::Debug, line); }
  /// Something outside input got wrong (content, settings, scripts); the game goes on.
  static void Warning(std::string_view line) { Write(Level::Warning, line); }
  static void Error(std::string_view line) { Write(Level::Error, line); }

  static void Write(Level level, std::string_view line);

  /// Returns an id for RemoveSink. Sinks are called in the order they were added.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// The console sink is on by default; tests and the headless runner may mute it.
  static void SetConsole(bool enabled);
};

/// Collects every line written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view line) const;
  /// How many captured lines start with `prefix`.
  int CountStartingWith(std::string_view prefix) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  int sinkId_ = -1;
};

}  // namespace engine
