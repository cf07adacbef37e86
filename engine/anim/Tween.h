#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>

namespace engine {

class Behaviour;
class Image;
class Slider;
class Transform;
class UiRect;

/// Easing curves (evaluated by tweeny).
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
/// What a tween uses when none is named.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// Eased progress of `t` (0..1) along `ease`.
float EaseProgress(Ease ease, float t);

enum class LoopType {
  /// Each loop runs start → end again.
  Restart,
  /// Loops alternate start → end, end → start.
  Yoyo,
  /// Each loop continues from where the last ended (start + k·(end − start)).
  Incremental,
};

namespace detail {
struct TweenState;
}

/// A running tween; empty once it has completed or been killed. Setters
/// return the handle for chaining: Tweens::RotateZ(...).Loops(-1, LoopType::Incremental).
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  /// Total loops (1 by default; 0 counts as 1); -1 runs for ever.
  TweenHandle& Loops(int count, LoopType type = LoopType::Restart);
  TweenHandle& SetEase(Ease ease);
  /// Called once after the last loop's end value is written (never for
  /// infinite or killed tweens).
  TweenHandle& OnComplete(std::function<void()> callback);
  /// Stops it where it is; no completion call.
  void Kill();
  bool IsActive() const;
  /// Loops finished so far.
  int CompletedLoops() const;

 private:
  std::weak_ptr<detail::TweenState> state_;
};

/// Value tweens driven in game time by the scene's TweenSystem (see there for
/// when in the frame they advance). A tween belongs to a behaviour and stops
/// when that behaviour is destroyed (or its target, for the helpers); it keeps
/// running while the behaviour is disabled or inactive. The start value is
/// read when the tween first advances (the frame after it was made).
/// Without a TweenSystem on the scene the end value is written at once and a
/// warning is logged; the returned handle is then empty.
class Tweens {
 public:
  static TweenHandle To(Behaviour& owner, std::function<float()> get, std::function<void(float)> set, float to,
                        float seconds, Ease ease = kDefaultEase);
  /// The UiRect's sizeDelta.
  static TweenHandle Size(Behaviour& owner, UiRect& rect, glm::vec2 to, float seconds, Ease ease = kDefaultEase);
  /// Through Slider::SetValue, so the slider keeps it in range.
  static TweenHandle SliderValue(Behaviour& owner, Slider& slider, float to, float seconds,
                                 Ease ease = kDefaultEase);
  static TweenHandle FillAmount(Behaviour& owner, Image& image, float to, float seconds, Ease ease = kDefaultEase);
  /// Local rotation about Z (the axis out of the screen for UI), degrees;
  /// X and Y stay. The start is the current local Euler Z in [0, 360).
  static TweenHandle RotateZ(Behaviour& owner, Transform& transform, float toDegrees, float seconds,
                             Ease ease = kDefaultEase);
  /// Kills every tween of `owner`.
  static void KillAll(Behaviour& owner);
};

}  // namespace engine
