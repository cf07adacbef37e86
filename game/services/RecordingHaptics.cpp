/*
 * Counts felt pulses and passes them to sinks; Reset also turns the switch back on.
 */
#include "game/services/RecordingHaptics.h"

namespace game {

void RecordingHaptics::Pulse(Pattern pattern) {
  ++pulses_;
  sinks_.Send(HapticPulse{pattern});
}

void RecordingHaptics::Reset() {
  pulses_ = 0;
  silenced_ = 0;
  sinks_.Clear();
  SetEnabled(true);
}

}  // namespace game
