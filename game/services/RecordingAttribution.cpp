/*
 * Records each event in memory first, then in the file, then through the sinks, so a sink already
 * finds it in Tracked().
 */
#include "game/services/RecordingAttribution.h"

#include "engine/platform/Log.h"

namespace game {

void RecordingAttribution::TrackEvent(const AttributionEvent& event) {
  // Only warns: the tokenless event still takes the full path below.
  if (event.Token().empty()) engine::Log::Warning("attribution: an event without a token was tracked (missing from the account configuration)");
  tracked_.push_back(event);
  file_.Append({{"token", event.Token()}});
  sinks_.Send(event);
}

void RecordingAttribution::Reset() {
  tracked_.clear();
  sinks_.Clear();
  file_.Close();
}

}  // namespace game
