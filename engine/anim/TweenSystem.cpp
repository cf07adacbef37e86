/*
 * Keeps a scene's tweens in one list and steps them by the frame's delta time, or by a given time
 * on demand. Add stamps each tween with the frame number, which Render compares to hold a new one
 * back. Stepping only marks a tween finished; the sweep after the loop drops it.
 */
#include "engine/anim/TweenSystem.h"

#include <algorithm>

#include "engine/anim/TweenState.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {

TweenSystem::TweenSystem(Scene& scene) : scene_(scene) { scene_.AddSystem(*this); }

TweenSystem::~TweenSystem() { scene_.RemoveSystem(*this); }

TweenSystem* TweenSystem::Of(Scene& scene) {
  for (SceneSystem* system : scene.Systems()) {
    if (auto* tweens = dynamic_cast<TweenSystem*>(system)) return tweens;
  }
  return nullptr;
}

void TweenSystem::Add(std::shared_ptr<detail::TweenState> tween) {
  tween->createdFrame = scene_.GetTime().frameCount;
  tweens_.push_back(std::move(tween));
}

void TweenSystem::Render() {
  const int64_t frame = scene_.GetTime().frameCount;
  const double seconds = scene_.GetTime().deltaTime;
  // Index loop: completion callbacks may start new tweens (they wait a frame).
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // This refers to the tween itself, not to the list's slot, so it stays good when a callback's
    // Add makes the vector reallocate.
    detail::TweenState& tween = *tweens_[i];
    // A tween added in frame 10 is skipped by that frame's Render and steps in frame 11, unless it
    // has already started.
    if (tween.createdFrame == frame && !tween.started) continue;
    if (!tween.Step(seconds)) tween.finished = true;
  }
  std::erase_if(tweens_, [](const auto& t) { return t->finished || !t->Alive(); });
}

void TweenSystem::Advance(float seconds) {
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!tweens_[i]->Step(seconds)) tweens_[i]->finished = true;
  }
  std::erase_if(tweens_, [](const auto& t) { return t->finished || !t->Alive(); });
}

void TweenSystem::OnComponentDestroyed(Component& component) {
  std::erase_if(tweens_, [&](const auto& t) { return static_cast<const Component*>(t->owner) == &component; });
}

// Sets a flag and leaves the list's length alone, so RunningCount still includes these tweens
// until a sweep.
void TweenSystem::KillAll(const Component& owner) {
  for (auto& t : tweens_) {
    if (static_cast<const Component*>(t->owner) == &owner) t->killed = true;
  }
}

}  // namespace engine
