/*
 * Plays keyframed states from a shared controller and writes the resulting pose onto a transform
 * hierarchy. Advance first syncs with the assigned controller through EnsureState, then lets at
 * most one transition change the state, adds the elapsed time and hands over to ApplyPose, which
 * samples the tracks of the current clip. The methods share an index into the controller's states,
 * the time spent in that state and a list of pending trigger names. ApplyPose relies on this
 * order, as it uses playing_ and state_ unchecked.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldVisitor.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
const std::string kNoState;
}

void Animator::Reflect(FieldVisitor& visitor) {
  visitor.Visit("controller", controller);
  visitor.Visit("speed", speed);
}

void Animator::LateUpdate() { Advance(GetScene().GetTime().deltaTime * speed); }

void Animator::SetTrigger(const std::string& name) {
  if (!IsTriggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(triggers_, name); }

bool Animator::IsTriggerSet(const std::string& name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::Play(const std::string& stateName) {
  // The controller has to be adopted before the jump: a pending restart would otherwise make the
  // next Advance go back to the default state and lose it.
  EnsureState();
  const int index = playing_ ? playing_->FindState(stateName) : -1;
  if (index < 0) {
    Log::Warning("Animator on " + GetSceneObject().Name() + ": Play: no state \"" + stateName + "\"");
    return;
  }
  EnterState(index);
}

const std::string& Animator::CurrentState() const {
  const AnimatorController* c = controller.Get();
  if (!c || c != playing_ || restart_ || state_ < 0 || state_ >= static_cast<int>(c->states.size())) {
    // Not started yet: the state it will start in.
    if (c && !c->states.empty()) return c->states[std::clamp(c->defaultState, 0, int(c->states.size()) - 1)].name;
    return kNoState;
  }
  return c->states[state_].name;
}

void Animator::SetController(AssetRef<AnimatorController> newController) {
  controller = std::move(newController);
  triggers_.clear();
  // The pointer comparison in EnsureState would miss the same controller being set again, so this
  // flag forces the restart.
  restart_ = true;
}

void Animator::EnsureState() {
  const AnimatorController* c = controller.Get();
  // controller is a public field, so a direct assignment is noticed here too, though pending
  // triggers then survive.
  if (c == playing_ && !restart_) return;
  playing_ = c;
  restart_ = false;
  state_ = -1;
  stateTime_ = 0.0f;
  if (c && !c->states.empty()) state_ = std::clamp(c->defaultState, 0, static_cast<int>(c->states.size()) - 1);
}

void Animator::EnterState(int index) {
  state_ = index;
  stateTime_ = 0.0f;
}

void Animator::Advance(float seconds) {
  EnsureState();
  if (!playing_ || state_ < 0) return;
  const AnimatorController& c = *playing_;
  const std::string& current = c.states[state_].name;
  bool moved = false;
  // Transitions are tried in list order and the first match wins; other pending triggers wait for
  // a later call.
  for (const auto& t : c.transitions) {
    if (t.trigger.empty() || (t.from != "Any" && t.from != current) || !IsTriggerSet(t.trigger)) continue;
    ResetTrigger(t.trigger);
    EnterState(c.FindState(t.to));
    moved = true;
    break;
  }
  if (!moved) {
    const auto& clip = c.states[state_].clip;
    // stateTime_ still holds the value of the previous call, so the end pose is shown before the
    // state is left. With length 1 and steps of 0.4 the times run 0.4, 0.8, 1.2 (posed at 1.0),
    // and the fourth call moves on.
    if (!clip.loop && stateTime_ >= clip.length) {
      for (const auto& t : c.transitions) {
        if (t.trigger.empty() && t.from == current) {
          EnterState(c.FindState(t.to));
          break;
        }
      }
    }
  }
  // Negative time, such as from a negative speed, counts as zero, so a clip does not run
  // backwards.
  stateTime_ += std::max(seconds, 0.0f);
  ApplyPose();
}

namespace {

// Needs at least one key, in time order. With keys 10 at 0 s and 20 at 2 s, time 0.5 gives f =
// 0.25 and the value 12.5.
glm::vec4 Sample(const std::vector<AnimatorController::Key>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time < keys[i].time) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      const float span = b.time - a.time;
      const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
      return a.value + (b.value - a.value) * f;
    }
  }
  return keys.back().value;
}

// Takes the last key whose time has been reached; before the first key it falls back to that one.
const AssetRef<Texture>& SampleSprite(const std::vector<AnimatorController::Key>& keys, float time) {
  const AnimatorController::Key* chosen = &keys.front();
  for (const auto& key : keys) {
    if (key.time <= time) chosen = &key;
  }
  return chosen->sprite;
}

}  // namespace

void Animator::ApplyPose() {
  const AnimatorController::Clip& clip = playing_->states[state_].clip;
  float time = stateTime_;
  if (clip.loop) {
    // Needs a length above zero, which ReadClip enforces; 2.3 s into a 1 s clip is posed at 0.3.
    time = std::fmod(time, clip.length);
  } else {
    time = std::min(time, clip.length);
  }
  for (const auto& track : clip.tracks) {
    Transform* t = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
    if (!t) continue;
    SceneObject& object = t->GetSceneObject();
    using Property = AnimatorController::Property;
    if (track.property == Property::Sprite) {
      if (Image* image = object.GetComponent<Image>()) image->SetSprite(SampleSprite(track.keys, time));
      continue;
    }
    const glm::vec4 v = Sample(track.keys, time);
    switch (track.property) {
      case Property::Position:
        if (UiRect* rect = object.GetComponent<UiRect>()) {
          rect->anchoredPosition = glm::vec2(v);
        } else {
          t->SetLocalPosition(glm::vec3(v));
        }
        break;
      case Property::Rotation:
        t->SetLocalRotation(EulerToQuat(glm::vec3(v)));
        break;
      case Property::Scale:
        t->SetLocalScale(glm::vec3(v));
        break;
      case Property::Color:
        if (Image* image = object.GetComponent<Image>()) {
          image->SetColor(v);
        } else if (TextLabel* label = object.GetComponent<TextLabel>()) {
          label->SetColor(v);
        }
        break;
      case Property::Alpha:
        if (FadeGroup* group = object.GetComponent<FadeGroup>()) {
          group->SetAlpha(v.x);
        } else if (Image* image = object.GetComponent<Image>()) {
          glm::vec4 color = image->Color();
          color.w = v.x;
          image->SetColor(color);
        }
        break;
      case Property::Sprite:
        break;
    }
  }
}

}  // namespace engine
