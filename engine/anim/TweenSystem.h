#pragma once

#include <memory>
#include <vector>

#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene;
namespace detail {
struct TweenState;
}

/// Runs a scene's tweens. Registers itself with the scene; unregisters when
/// destroyed (its tweens stop).
///
/// Timing: tweens advance once per frame in this system's Render hook (after
/// LateUpdate, before OnGui), by the frame's deltaTime, in the order they
/// were made. A tween made in frame N first moves in frame N+1. Create the
/// TweenSystem before the UiSystem so the drawn UI shows this frame's values.
class TweenSystem final : public SceneSystem {
 public:
  explicit TweenSystem(Scene& scene);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  void Render() override;
  void OnComponentDestroyed(Component& component) override;

  /// Advances every tween by `seconds` now (what Render does with deltaTime).
  void Advance(float seconds);
  int RunningCount() const { return static_cast<int>(tweens_.size()); }

  /// The scene's tween system, or null.
  static TweenSystem* Of(Scene& scene);
  void Add(std::shared_ptr<detail::TweenState> tween);
  void KillAll(const Component& owner);

 private:
  Scene& scene_;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace engine
