#pragma once

#include "engine/scene/Scene.h"

namespace engine {

/// Runs frames of a scene, always in this order:
///  1. input sampled (events fed since the last frame become this frame's);
///  2. the clock advances by the real frame time, capped at maximumDeltaTime;
///  3. Start for components that have not started;
///  4. fixed steps while the accumulator holds a whole step: each system's
///     FixedStep (physics steps, then sends trigger and contact callbacks),
///     then routines waiting for the next fixed step;
///  5. Update;
///  6. routines waiting for the next frame, due seconds waits, due delayed
///     calls, then due delayed destructions (Scene::Destroy(object, seconds));
///  7. LateUpdate;
///  8. render (systems), then OnGui, then present;
///  9. routines waiting for the end of the frame;
/// 10. deferred destruction.
class FrameLoop {
 public:
  explicit FrameLoop(Scene& scene) : scene_(scene) {}

  /// One frame; `realSeconds` is the time since the previous frame.
  void RunFrame(float realSeconds);
  /// Physics steps run so far.
  long FixedSteps() const { return fixedSteps_; }

 private:
  Scene& scene_;
  double accumulator_ = 0.0;
  long fixedSteps_ = 0;
};

}  // namespace engine
