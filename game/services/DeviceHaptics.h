#pragma once

#include <memory>

#include "engine/platform/HapticDevice.h"
#include "game/services/Haptics.h"

namespace game {

/// The haptics facility a player's build installs: the success pattern is one
/// short, light rumble of the device's motor (the phone's vibrator on
/// Android). With no motor the pattern is simply not felt: the switch still
/// works and persists, and nothing fails.
class DeviceHaptics final : public Haptics {
 public:
  /// Opens the device's motor when there is one.
  DeviceHaptics();
  /// Plays on `device` (null: none); for tests.
  explicit DeviceHaptics(std::unique_ptr<engine::HapticDevice> device);
  ~DeviceHaptics() override;

  bool HasDevice() const { return device_ != nullptr; }
  /// Pulses the motor took.
  int FeltCount() const { return felt_; }
  /// Pulses played while on (felt or not: no motor, or the motor refused).
  int PlayedCount() const { return played_; }

 private:
  void Pulse(Pattern pattern) override;

  std::unique_ptr<engine::HapticDevice> device_;
  int felt_ = 0;
  int played_ = 0;
};

}  // namespace game
