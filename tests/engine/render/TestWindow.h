#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/SdlApp.h"

#if defined(__SANITIZE_ADDRESS__)
#define RAGNAP_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAGNAP_TEST_LSAN 1
#endif
#endif
#if defined(RAGNAP_TEST_LSAN)
#include <sanitizer/lsan_interface.h>
#endif

/// What the GL driver allocates while starting (Mesa, D-Bus) and never frees
/// is not ours; LeakSanitizer cannot trace it once SDL unloads the driver, so
/// it is kept out of the leak check. Our own code still is checked.
struct DriverStartup {
#if defined(RAGNAP_TEST_LSAN)
  DriverStartup() { __lsan_disable(); }
  ~DriverStartup() { __lsan_enable(); }
#endif
};

/// In CI (.ci/run sets RAGNAP_CI) a test that needs a window and cannot open
/// one fails: losing the GL driver must not pass as a run of skipped tests.
/// Elsewhere (a laptop without a display) it skips.
#define RAGNAP_NO_WINDOW(what)                                                   \
  do {                                                                           \
    if (std::getenv("RAGNAP_CI")) GTEST_FAIL() << what << " (RAGNAP_CI is set)"; \
    GTEST_SKIP() << what;                                                        \
  } while (false)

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
  [[maybe_unused]] DriverStartup notOurs;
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
