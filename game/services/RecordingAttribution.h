#pragma once

#include <filesystem>
#include <vector>

#include "game/services/Attribution.h"
#include "game/services/JsonLinesFile.h"
#include "game/services/SinkList.h"

namespace game {

/// The desktop and test attribution facility: keeps every tracked event,
/// hands it to the sinks (the trace's "attribution" lines) and, once a file is
/// set, appends `{"token":"ab12cd"}` lines to it (<data>/attribution.jsonl).
/// An event with an empty token (a token missing from the account
/// configuration) is still recorded, and logs one warning each time.
class RecordingAttribution final : public Attribution {
 public:
  using Sink = SinkList<AttributionEvent>::Sink;

  void TrackEvent(const AttributionEvent& event) override;

  void SetOutputFile(const std::filesystem::path& path) { file_.Open(path); }
  int AddSink(Sink sink) { return sinks_.Add(std::move(sink)); }
  void RemoveSink(int id) { sinks_.Remove(id); }

  /// Every event tracked so far, in order.
  const std::vector<AttributionEvent>& Tracked() const { return tracked_; }
  /// Forgets the tracked events, closes the file and drops the sinks.
  void Reset();

 private:
  std::vector<AttributionEvent> tracked_;
  SinkList<AttributionEvent> sinks_;
  JsonLinesFile file_;
};

}  // namespace game
