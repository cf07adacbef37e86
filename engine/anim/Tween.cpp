/*
 * Animates values over time with easing and loops. The Tweens factories wrap a getter, a setter
 * and an end value as vec4 and pass them to Start, which builds one shared TweenState and gives it
 * to the scene's TweenSystem. From then on, each Step moves the state forward and writes through
 * the setter, until it returns false. A TweenHandle refers to the state weakly, so its calls do
 * nothing once the state is gone. Life tokens of the owner and targets are checked before the raw
 * pointers are used.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <tweeny/easing.h>

#include "engine/anim/TweenState.h"
#include "engine/anim/TweenSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Maps linear progress to eased progress by running the chosen curve from 0 to 1. The back and
// elastic curves leave that range on the way, so a tweened value can pass its start or end.
float EaseProgress(Ease ease, float t) {
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic: return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InQuart: return E::quarticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuart: return E::quarticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuart: return E::quarticInOut.run(t, 0.0f, 1.0f);
    case Ease::InQuint: return E::quinticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuint: return E::quinticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuint: return E::quinticInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine: return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InExpo: return E::exponentialIn.run(t, 0.0f, 1.0f);
    case Ease::OutExpo: return E::exponentialOut.run(t, 0.0f, 1.0f);
    case Ease::InOutExpo: return E::exponentialInOut.run(t, 0.0f, 1.0f);
    case Ease::InCirc: return E::circularIn.run(t, 0.0f, 1.0f);
    case Ease::OutCirc: return E::circularOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCirc: return E::circularInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack: return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack: return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack: return E::backInOut.run(t, 0.0f, 1.0f);
    case Ease::InElastic: return E::elasticIn.run(t, 0.0f, 1.0f);
    case Ease::OutElastic: return E::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutElastic: return E::elasticInOut.run(t, 0.0f, 1.0f);
    case Ease::InBounce: return E::bounceIn.run(t, 0.0f, 1.0f);
    case Ease::OutBounce: return E::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBounce: return E::bounceInOut.run(t, 0.0f, 1.0f);
  }
  return t;
}

namespace detail {

glm::vec4 TweenState::ValueAt(int loop, float progress) const {
  const glm::vec4 delta = end - start;
  switch (loopType) {
    case LoopType::Restart:
      return start + delta * EaseProgress(ease, progress);
    case LoopType::Yoyo:
      // Odd loops play the same curve backwards.
      return start + delta * EaseProgress(ease, loop % 2 == 0 ? progress : 1.0f - progress);
    case LoopType::Incremental:
      return start + delta * (static_cast<float>(loop) + EaseProgress(ease, progress));
  }
  return end;
}

// The resting value depends on the loop type: from 0 to 10, two yoyo loops end at 0 and three
// incremental loops end at 30.
glm::vec4 TweenState::FinalValue(int loopsDone) const {
  switch (loopType) {
    case LoopType::Restart:
      return end;
    case LoopType::Yoyo:
      return loopsDone % 2 == 1 ? end : start;
    case LoopType::Incremental:
      return start + (end - start) * static_cast<float>(loopsDone);
  }
  return end;
}

bool TweenState::Alive() const {
  // The life token must be tested before owner is dereferenced, since the pointer dangles once the
  // owner is freed.
  if (killed || finished || ownerLife.expired() || owner->IsDestroyed()) return false;
  for (const auto& life : targetLives) {
    if (life.expired()) return false;
  }
  return true;
}

bool TweenState::Step(double seconds) {
  if (!Alive()) return false;
  if (!started) {
    // The start is read on the first step, not at creation, so changes made in between count.
    start = get();
    started = true;
  }
  if (duration <= 0.0f) {
    // Nothing to animate: jump to the end of the last loop (an endless one stops at one).
    const int total = loops < 0 ? 1 : loops;
    set(FinalValue(total));
    completedLoops = total;
    finished = true;
    if (loops >= 0 && onComplete) onComplete();
    return false;
  }
  elapsed += seconds;
  if (elapsed >= duration) {
    // A long step can cover several loops. With duration 0.5 and elapsed 1.2, whole is 2, both
    // loops are added to completedLoops, and the remaining 0.2 puts the next loop at progress 0.4.
    const double whole = std::floor(elapsed / duration);
    const int remaining = loops < 0 ? INT32_MAX : loops - completedLoops;
    if (loops >= 0 && whole >= remaining) {
      completedLoops = loops;
      // Set before the setter and the callback run, so IsActive is already false inside them.
      finished = true;
      set(FinalValue(loops));
      if (onComplete) onComplete();
      return false;
    }
    completedLoops += static_cast<int>(whole);
    elapsed -= whole * duration;
  }
  set(ValueAt(completedLoops, static_cast<float>(elapsed / duration)));
  return true;
}

}  // namespace detail

TweenHandle& TweenHandle::Loops(int count, LoopType type) {
  if (auto s = state_.lock()) {
    // Zero loops would never show the end value; it means one, as a single run.
    s->loops = count < 0 ? -1 : std::max(count, 1);
    s->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto s = state_.lock()) s->ease = ease;
  return *this;
}

// Replaces an earlier callback. It runs when the last loop ends; endless, killed or orphaned
// tweens do not call it.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto s = state_.lock()) s->onComplete = std::move(callback);
  return *this;
}

// Just marks the state: the value stays where it is, and the next Step returns false without
// writing.
void TweenHandle::Kill() {
  if (auto s = state_.lock()) s->killed = true;
}

bool TweenHandle::IsActive() const {
  auto s = state_.lock();
  return s && s->Alive();
}

int TweenHandle::CompletedLoops() const {
  auto s = state_.lock();
  return s ? s->completedLoops : 0;
}

namespace {

// targets holds the life tokens of the objects that the get and set lambdas point to; Alive tests
// them before Step runs either lambda.
TweenHandle Start(Behaviour& owner, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                  glm::vec4 to, float seconds, Ease ease, std::vector<std::weak_ptr<void>> targets) {
  TweenSystem* system = TweenSystem::Of(owner.GetScene());
  if (!system) {
    Log::Warning("Tweens: the scene has no TweenSystem; a tween of " + std::string(owner.TypeName()) +
                 " on " + owner.GetSceneObject().Name() + " jumps to its end");
    set(to);
    // An empty handle: Loops and OnComplete chained onto it do nothing, so no callback follows the
    // jump.
    return {};
  }
  auto state = std::make_shared<detail::TweenState>();
  state->owner = &owner;
  state->ownerLife = owner.Life();
  state->targetLives = std::move(targets);
  state->get = std::move(get);
  state->set = std::move(set);
  state->end = to;
  state->duration = seconds;
  state->ease = ease;
  system->Add(state);
  return TweenHandle(state);
}

}  // namespace

// No target tokens are passed, so whatever get and set refer to must live as long as the owner.
TweenHandle Tweens::To(Behaviour& owner, std::function<float()> get, std::function<void(float)> set, float to,
                       float seconds, Ease ease) {
  return Start(
      owner, [get = std::move(get)] { return glm::vec4(get(), 0.0f, 0.0f, 0.0f); },
      [set = std::move(set)](glm::vec4 v) { set(v.x); }, glm::vec4(to, 0.0f, 0.0f, 0.0f), seconds, ease, {});
}

TweenHandle Tweens::Size(Behaviour& owner, UiRect& rect, glm::vec2 to, float seconds, Ease ease) {
  UiRect* r = &rect;
  return Start(
      owner, [r] { return glm::vec4(r->sizeDelta, 0.0f, 0.0f); }, [r](glm::vec4 v) { r->SetSizeDelta(glm::vec2(v)); },
      glm::vec4(to, 0.0f, 0.0f), seconds, ease, {rect.Life()});
}

TweenHandle Tweens::SliderValue(Behaviour& owner, Slider& slider, float to, float seconds, Ease ease) {
  Slider* s = &slider;
  return Start(
      owner, [s] { return glm::vec4(s->Value(), 0.0f, 0.0f, 0.0f); }, [s](glm::vec4 v) { s->SetValue(v.x); },
      glm::vec4(to, 0.0f, 0.0f, 0.0f), seconds, ease, {slider.Life()});
}

TweenHandle Tweens::FillAmount(Behaviour& owner, Image& image, float to, float seconds, Ease ease) {
  Image* i = &image;
  return Start(
      owner, [i] { return glm::vec4(i->FillAmount(), 0.0f, 0.0f, 0.0f); },
      [i](glm::vec4 v) { i->SetFillAmount(v.x); }, glm::vec4(to, 0.0f, 0.0f, 0.0f), seconds, ease, {image.Life()});
}

// Interpolates the plain number, not the shortest turn: from 350 to 10 it goes back through 340
// degrees, from 350 to 370 it goes on by 20.
TweenHandle Tweens::RotateZ(Behaviour& owner, Transform& transform, float toDegrees, float seconds, Ease ease) {
  Transform* t = &transform;
  return Start(
      owner, [t] { return glm::vec4(t->LocalEulerAngles().z, 0.0f, 0.0f, 0.0f); },
      [t](glm::vec4 v) {
        // The angles are read again on each write, so x and y changed by other code during the
        // tween are kept.
        glm::vec3 euler = t->LocalEulerAngles();
        euler.z = v.x;
        t->SetLocalEulerAngles(euler);
      },
      glm::vec4(toDegrees, 0.0f, 0.0f, 0.0f), seconds, ease, {transform.Life()});
}

void Tweens::KillAll(Behaviour& owner) {
  if (TweenSystem* system = TweenSystem::Of(owner.GetScene())) system->KillAll(owner);
}

}  // namespace engine
