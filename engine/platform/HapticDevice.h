#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// The device's own vibration motor through SDL's haptic API: on Android the
/// phone's vibrator (SDL lists it as a haptic device), on a desktop whatever
/// rumble device the machine has that is not a game controller (usually none).
/// A gamepad's rumble is left alone: the game's pulse is a touch on the
/// screen, not the controller's business.
class HapticDevice {
 public:
  /// The first such device that can rumble; null when there is none, which is
  /// not an error (most desktops have no motor).
  static std::unique_ptr<HapticDevice> Open();
  ~HapticDevice();
  HapticDevice(const HapticDevice&) = delete;
  HapticDevice& operator=(const HapticDevice&) = delete;

  const std::string& Name() const { return name_; }
  /// One rumble of `strength` (0..1) lasting `milliseconds`; false when the
  /// device refused it (unplugged, busy).
  bool Rumble(float strength, uint32_t milliseconds);

  struct Native;

 private:
  HapticDevice();
  std::unique_ptr<Native> native_;
  std::string name_;
};

}  // namespace engine
