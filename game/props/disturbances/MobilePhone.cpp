#include "game/props/disturbances/MobilePhone.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "game/character/Emoji.h"
#include "game/effects/Emission.h"
#include "game/props/shared/ShakeInPlace.h"
#include "game/sound/GameSounds.h"
#include "game/ui/UIHandler.h"

namespace game {

void MobilePhone::Reflect(engine::FieldVisitor& v) {
  v.Visit("canvas", canvas);
  v.Visit("screen", screen);
  v.Visit("emoji", emoji);
  v.Visit("shaking", shaking);
  v.Visit("startPos", startPos);
}

void MobilePhone::Start() {
  startPos = GetTransform().LocalPosition();
  shaking = true;
  StartRoutine(Shake());
  StartRoutine(Blink());
}

engine::Routine MobilePhone::Shake() {
  return ShakeInPlace::Run(GetTransform(), shaking, startPos, kShakeAmplitude, ShakeInPlace::Space::Local,
                           GameSounds::kRing, 0.5f);
}

engine::Routine MobilePhone::Blink() {
  while (shaking) {
    if (!screen) co_return;
    Emission::Set(*screen, false);
    co_await engine::WaitSeconds{kBlinkHalf};
    if (!screen) co_return;
    Emission::Set(*screen, true);
    co_await engine::WaitSeconds{kBlinkHalf};
  }
}

void MobilePhone::OnTriggerEnter(engine::Collider& other) {
  const engine::SceneObject& o = other.GetSceneObject();
  if (!o.CompareTag("Bone") || o.Name() != "Hand") return;
  UIHandler::instance->OnLevelCompleted();
  if (!emoji) return;
  emoji->Slept();
  shaking = false;
  if (canvas) canvas->SetActive(false);
}

}  // namespace game
