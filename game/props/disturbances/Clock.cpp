#include "game/props/disturbances/Clock.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "game/character/Emoji.h"
#include "game/props/shared/ShakeInPlace.h"
#include "game/sound/GameSounds.h"
#include "game/ui/UIHandler.h"

namespace game {

void Clock::Reflect(engine::FieldVisitor& v) {
  v.Visit("canvas", canvas);
  v.Visit("emoji", emoji);
  v.Visit("startPos", startPos);
  v.Visit("shaking", shaking);
}

void Clock::Start() {
  startPos = GetTransform().Position();
  shaking = true;
  StartRoutine(Shake());
}

engine::Routine Clock::Shake() {
  return ShakeInPlace::Run(GetTransform(), shaking, startPos, kShakeAmplitude, ShakeInPlace::Space::World,
                           GameSounds::kRing, 0.5f);
}

void Clock::OnContactEnter(const engine::Contact& contact) {
  if (!contact.otherObject || !contact.otherObject->CompareTag("Bone")) return;
  UIHandler::instance->OnLevelCompleted();
  if (!canvas) return;
  canvas->SetActive(false);
  shaking = false;
  if (emoji) emoji->Slept();
}

}  // namespace game
