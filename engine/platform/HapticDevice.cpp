/*
 * Walks SDL's haptic devices and wraps the first that can play a simple rumble, passing over those
 * that share a joystick's name except on Android. Open takes a reference on SDL's haptic
 * subsystem; it passes to the returned object, whose destructor gives it back, or is released by
 * Open when no device fits.
 */
#include "engine/platform/HapticDevice.h"

#include <SDL.h>

#include <algorithm>
#include <set>

namespace engine {

struct HapticDevice::Native {
  SDL_Haptic* haptic = nullptr;
};

HapticDevice::HapticDevice() : native_(std::make_unique<Native>()) {}

HapticDevice::~HapticDevice() {
  // The handle has to be closed while the haptic subsystem is still up, so this comes before the
  // quit.
  if (native_->haptic) {
    SDL_HapticRumbleStop(native_->haptic);
    SDL_HapticClose(native_->haptic);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

std::unique_ptr<HapticDevice> HapticDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  // SDL lists a gamepad's force feedback among the haptic devices too; its
  // joysticks' names tell them apart.
  std::set<std::string> controllers;
#ifndef __ANDROID__
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      // The set keeps its own copy of the name, so it stays usable after the joystick subsystem is
      // shut down.
      if (const char* name = SDL_JoystickNameForIndex(i)) controllers.insert(name);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
#endif
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    const char* name = SDL_HapticName(i);
    if (name && controllers.count(name)) continue;
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    // SDL plays a simple rumble only after this init, so Rumble depends on it having succeeded
    // here.
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      std::unique_ptr<HapticDevice> device(new HapticDevice());
      device->native_->haptic = haptic;
      device->name_ = name ? name : "haptic device";
      return device;
    }
    SDL_HapticClose(haptic);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return nullptr;
}

bool HapticDevice::Rumble(float strength, uint32_t milliseconds) {
  return SDL_HapticRumblePlay(native_->haptic, std::clamp(strength, 0.0f, 1.0f), milliseconds) == 0;
}

}  // namespace engine
