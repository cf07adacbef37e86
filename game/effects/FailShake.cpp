/*
 * Displaces the object with two sine waves that fade to nothing after OutcomeWatch reports a
 * failure, then restores the stored world position.
 */
#include "game/effects/FailShake.h"

#include <cmath>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"

namespace game {

void FailShake::Reflect(engine::FieldVisitor& v) {
  v.Visit("duration", duration);
  v.Visit("amplitude", amplitude);
  v.Visit("frequency", frequency);
}

void FailShake::Update() {
  engine::Transform& t = GetTransform();
  if (watch.Poll() == OutcomeWatch::Change::Failed && duration > 0.0f) {
    // A failure during a running shake keeps the old home, because the current position is already
    // displaced.
    if (left_ <= 0.0f) home_ = t.Position();
    left_ = duration;
  }
  if (left_ <= 0.0f) return;
  left_ -= GetScene().GetTime().deltaTime;
  if (left_ <= 0.0f) {
    t.SetPosition(home_);
    return;
  }
  const float elapsed = duration - left_;
  const float fade = left_ / duration;
  const float phase = 6.2831853f * frequency * elapsed;
  t.SetPosition(home_ + glm::vec3(std::sin(phase), 0.5f * std::sin(phase * 1.7f), 0.0f) * (amplitude * fade));
}

}  // namespace game
