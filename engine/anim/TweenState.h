#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"

namespace engine {

class Behaviour;

namespace detail {

/// One running tween, shared between the TweenSystem (owner) and handles
/// (weak). Values are up to four floats; a float tween uses x only.
struct TweenState {
  Behaviour* owner = nullptr;
  std::weak_ptr<void> ownerLife;
  /// Objects the get/set functions touch; the tween stops when one goes.
  std::vector<std::weak_ptr<void>> targetLives;
  std::function<glm::vec4()> get;
  std::function<void(glm::vec4)> set;
  glm::vec4 start{0.0f};
  glm::vec4 end{0.0f};
  float duration = 0.0f;
  Ease ease = kDefaultEase;
  /// Total loops; -1 for ever.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  std::function<void()> onComplete;

  int64_t createdFrame = 0;
  bool started = false;
  bool finished = false;
  bool killed = false;
  int completedLoops = 0;
  /// Seconds into the current loop.
  double elapsed = 0.0;

  /// Value `progress` (0..1) into loop `loop`.
  glm::vec4 ValueAt(int loop, float progress) const;
  /// Value once `loops` loops have finished.
  glm::vec4 FinalValue(int loopsDone) const;
  /// Advances by `seconds`; false once it is over (finished, killed or orphaned).
  bool Step(double seconds);
  bool Alive() const;
};

}  // namespace detail
}  // namespace engine
