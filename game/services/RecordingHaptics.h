#pragma once

#include "game/services/HapticPulse.h"
#include "game/services/Haptics.h"
#include "game/services/SinkList.h"

namespace game {

/// Haptics for desktop (which has no vibration motor) and tests: counts the
/// pulses that would be felt and hands each to the sinks (the trace's
/// "haptic" lines). Requests made while the switch is off are counted apart.
class RecordingHaptics final : public Haptics {
 public:
  using Sink = SinkList<HapticPulse>::Sink;

  /// Pulses played while on.
  int PulseCount() const { return pulses_; }
  /// Play requests the switch silenced.
  int SilencedCount() const { return silenced_; }

  int AddSink(Sink sink) { return sinks_.Add(std::move(sink)); }
  void RemoveSink(int id) { sinks_.Remove(id); }
  /// Zero counts, no sinks, switch on.
  void Reset();

 private:
  void Pulse(Pattern pattern) override;
  void Silenced(Pattern /*pattern*/) override { ++silenced_; }

  int pulses_ = 0;
  int silenced_ = 0;
  SinkList<HapticPulse> sinks_;
};

}  // namespace game
