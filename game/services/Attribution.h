#pragma once

#include "game/services/AttributionEvent.h"

namespace game {

/// The attribution facility: tracks events built from tokens. The game reaches
/// the installed one through Current(); desktop and tests install a
/// RecordingAttribution (the default one records to its sinks only). An
/// Android build would install one over the attribution SDK. Main thread only.
class Attribution {
 public:
  virtual ~Attribution() = default;

  /// Sends the event; nothing is returned and nothing is retried.
  virtual void TrackEvent(const AttributionEvent& event) = 0;

  /// The installed facility; never null (a built-in recorder until one is installed).
  static Attribution& Current();
  /// Installs `facility` (owned by the caller, which must outlive its use);
  /// null goes back to the built-in recorder.
  static void SetCurrent(Attribution* facility);
};

}  // namespace game
