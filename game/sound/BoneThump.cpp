/*
 * Turns a bone's new contact into a sound by filtering on the tag, deriving a volume from the
 * impact speed, then limiting the rate.
 */
#include "game/sound/BoneThump.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/audio/Audio.h"
#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/sound/GameSounds.h"

namespace game {

void BoneThump::Reflect(engine::FieldVisitor& v) {
  v.Visit("minSpeed", minSpeed);
  v.Visit("fullSpeed", fullSpeed);
  v.Visit("interval", interval);
}

float BoneThump::VolumeFor(float speed) const {
  // Written as a negation so that a NaN speed is silent too.
  if (!(speed >= minSpeed)) return 0.0f;
  // The floor avoids dividing by zero when both speeds are equal. With the defaults, 3.1 is
  // halfway, giving 0.15 + 0.85 * 0.5 = 0.575.
  const float span = std::max(fullSpeed - minSpeed, 1e-3f);
  return std::clamp(0.15f + 0.85f * (speed - minSpeed) / span, 0.15f, 1.0f);
}

void BoneThump::OnContactEnter(const engine::Contact& contact) {
  if (!contact.otherObject || !contact.otherObject->CompareTag("Ground")) return;
  const float volume = VolumeFor(std::abs(glm::dot(contact.relativeVelocity, contact.normal)));
  if (volume <= 0.0f) return;
  const double now = GetScene().GetTime().time;
  if (now - lastThump_ < interval) return;
  // Set only when a thump plays, so touches too soft to hear do not restart the interval.
  lastThump_ = now;
  engine::Audio::Current().Play(GameSounds::kThump, volume);
}

}  // namespace game
