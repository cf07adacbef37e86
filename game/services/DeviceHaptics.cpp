#include "game/services/DeviceHaptics.h"

#include <cstdint>

namespace game {

namespace {

struct Rumble {
  float strength;
  uint32_t milliseconds;
};

// A tap, not a buzz: short enough that a grab and a rest a moment later stay two.
Rumble RumbleFor(Haptics::Pattern pattern) {
  switch (pattern) {
    case Haptics::Pattern::Success: return {0.4f, 30};
  }
  return {0.4f, 30};
}

}  // namespace

DeviceHaptics::DeviceHaptics() : DeviceHaptics(engine::HapticDevice::Open()) {}

DeviceHaptics::DeviceHaptics(std::unique_ptr<engine::HapticDevice> device) : device_(std::move(device)) {}

DeviceHaptics::~DeviceHaptics() = default;

void DeviceHaptics::Pulse(Pattern pattern) {
  ++played_;
  if (!device_) return;
  const Rumble rumble = RumbleFor(pattern);
  if (device_->Rumble(rumble.strength, rumble.milliseconds)) ++felt_;
}

}  // namespace game
