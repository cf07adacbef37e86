#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/SdlApp.h"

/// A hidden SDL window with a GL ES context for tests. Without an X server it
/// tries SDL's offscreen driver (Mesa EGL); null with `error` set when neither
/// works, and the caller skips.
inline std::unique_ptr<engine::SdlApp> OpenTestWindow(int width, int height, bool pauseWhenInactive,
                                                      std::string& error) {
  engine::SdlAppOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  options.resizable = false;
  options.vsync = false;
  options.pauseWhenInactive = pauseWhenInactive;
  auto app = engine::SdlApp::Open(options, error);
  if (!app && !std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string offscreenError;
    app = engine::SdlApp::Open(options, offscreenError);
    if (!app) error += "; offscreen: " + offscreenError;
    unsetenv("SDL_VIDEODRIVER");
  }
  return app;
}
