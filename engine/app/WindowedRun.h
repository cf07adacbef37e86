#pragma once

#include <functional>
#include <string>

namespace engine {

class FrameLoop;
class Renderer;
class Scene;
class SdlApp;

struct WindowedRunOptions {
  /// Set: run `frames` frames at a fixed 1/60 s each (the same picture every
  /// run), write the last one to this PNG, and stop.
  std::string screenshotPath;
  int frames = 1;
};

/// The windowed game loop: events, frame pacing (Time::targetFrameRate),
/// one frame (`runFrame`, given the frame's seconds), the optional screenshot,
/// the swap; until the user, the system or the game (Time::quitRequested)
/// ends it. The save callback runs on the way out. False with `error` set
/// when the screenshot could not be written.
[[nodiscard]] bool RunWindowed(SdlApp& app, Scene& scene, Renderer& renderer, const WindowedRunOptions& options,
                               const std::function<void(float seconds)>& runFrame, std::string& error);
/// The same loop, a frame being one pass of `loop`.
[[nodiscard]] bool RunWindowed(SdlApp& app, FrameLoop& loop, Scene& scene, Renderer& renderer, const WindowedRunOptions& options,
                 std::string& error);

}  // namespace engine
