#include "engine/app/WindowedRun.h"

#include "engine/frame/FrameLoop.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

bool RunWindowed(SdlApp& app, FrameLoop& loop, Scene& scene, Renderer& renderer, const WindowedRunOptions& options,
                 std::string& error) {
  return RunWindowed(app, scene, renderer, options, [&loop](float seconds) { loop.RunFrame(seconds); }, error);
}

bool RunWindowed(SdlApp& app, Scene& scene, Renderer& renderer, const WindowedRunOptions& options,
                 const std::function<void(float seconds)>& runFrame, std::string& error) {
  const bool screenshot = !options.screenshotPath.empty();
  Time& time = scene.GetTime();
  int frame = 0;
  while (app.PumpEvents(scene.GetInput())) {
    renderer.SetFramebufferSize(app.DrawableSize());
    const float seconds = screenshot ? 1.0f / 60.0f : app.FrameSeconds(time.targetFrameRate);
    runFrame(seconds);
    ++frame;
    if (screenshot && frame >= options.frames) {
      // Read back before the swap: afterwards the back buffer is undefined.
      const bool saved = renderer.SaveScreenshot(options.screenshotPath, error);
      app.Present();
      app.Save();
      return saved;
    }
    app.Present();
    if (time.quitRequested) {
      app.Save();
      return true;
    }
  }
  return true;
}

}  // namespace engine
