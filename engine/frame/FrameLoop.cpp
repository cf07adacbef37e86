#include "engine/frame/FrameLoop.h"

#include <algorithm>

namespace engine {

void FrameLoop::RunFrame(float realSeconds) {
  Time& time = scene_.GetTime();
  scene_.GetInput().BeginFrame();

  time.frameCount += 1;
  time.deltaTime = std::clamp(realSeconds, 0.0f, time.maximumDeltaTime);
  time.time += time.deltaTime;

  scene_.StartPending();

  // A frame time that is a whole number of steps in decimal (0.04) is a hair
  // short in binary; the tolerance keeps such frames from losing a step.
  constexpr double kTolerance = 1e-7;
  accumulator_ += time.deltaTime;
  while (accumulator_ + kTolerance >= time.fixedDeltaTime) {
    accumulator_ -= time.fixedDeltaTime;
    ++fixedSteps_;
    for (SceneSystem* system : scene_.Systems()) system->FixedStep(time.fixedDeltaTime);
    scene_.GetScheduler().RunFixedStep();
  }
  if (accumulator_ < 0.0) accumulator_ = 0.0;

  scene_.UpdateAll();
  scene_.GetScheduler().RunAfterUpdate();
  scene_.DestroyDue();
  scene_.LateUpdateAll();

  for (SceneSystem* system : scene_.Systems()) system->Render();
  scene_.GuiAll();
  for (SceneSystem* system : scene_.Systems()) system->Present();

  scene_.GetScheduler().RunEndOfFrame();
  scene_.FlushDestroyed();
}

}  // namespace engine
