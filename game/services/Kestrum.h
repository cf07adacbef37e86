#pragma once

#include <filesystem>

#include "game/services/AnalyticsEvent.h"
#include "game/services/SinkList.h"

namespace game {

/// The analytics client. Every event is one JSON line appended to the
/// analytics file in the data folder (see AnalyticsEvent::ToJson) and handed
/// to every sink, at once, in the call. Nothing is returned and nothing is
/// retried; the client never writes debug log lines (the callers do).
/// Main thread only.
class Kestrum {
 public:
  using Parameters = AnalyticsEvent::Parameters;
  using Sink = SinkList<AnalyticsEvent>::Sink;

  static void LevelStarted(int level, const Parameters& parameters = {});
  static void LevelCompleted(int level, const Parameters& parameters = {});
  static void LevelFailed(int level, const Parameters& parameters = {});
  /// A custom event of `type`, tagged with the level number.
  static void Event(const std::string& type, int level, const Parameters& parameters = {});

  /// Where lines go, e.g. <data>/analytics.jsonl; appended to, never truncated.
  /// An empty path writes no file (sinks still get every event).
  static void SetOutputFile(const std::filesystem::path& path);
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// Closes the file and drops every sink (tests; app shutdown).
  static void Reset();
};

}  // namespace game
