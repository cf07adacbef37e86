#pragma once

#include <cstdint>

namespace engine {

/// Game time. Advanced once per frame by the frame loop; read by everyone.
struct Time {
  /// Seconds since the previous frame, capped at `maximumDeltaTime`.
  float deltaTime = 0.0f;
  /// Seconds of game time since the run began, at the start of this frame.
  double time = 0.0;
  /// Length of one physics step, in seconds.
  float fixedDeltaTime = 0.02f;
  /// Real frame times above this are clamped, so a stall never dumps a burst
  /// of physics steps into one frame.
  float maximumDeltaTime = 1.0f / 3.0f;
  /// Frames begun so far; the first frame is 1.
  int64_t frameCount = 0;
  /// Frames per second the app shell paces to; 0 or less: as fast as it can.
  int targetFrameRate = 60;
  /// Set by game code to ask the app to stop after this frame.
  bool quitRequested = false;
};

}  // namespace engine
