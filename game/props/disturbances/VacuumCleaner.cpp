#include "game/props/disturbances/VacuumCleaner.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "game/character/Emoji.h"
#include "game/props/shared/ShakeInPlace.h"
#include "game/sound/GameSounds.h"
#include "game/ui/UIHandler.h"

namespace game {

void VacuumCleaner::Reflect(engine::FieldVisitor& v) {
  v.Visit("rb", rb);
  v.Visit("startPos", startPos);
  v.Visit("shaking", shaking);
  v.Visit("canvas", canvas);
  v.Visit("emoji", emoji);
}

void VacuumCleaner::Start() {
  rb = GetSceneObject().GetComponent<engine::RigidBody>();
  startPos = GetTransform().LocalPosition();
  shaking = true;
  StartRoutine(Shake());
}

engine::Routine VacuumCleaner::Shake() {
  return ShakeInPlace::Run(GetTransform(), shaking, startPos, kShakeAmplitude, ShakeInPlace::Space::Local,
                           GameSounds::kHum, 0.45f);
}

void VacuumCleaner::OnTriggerEnter(engine::Collider& other) {
  if (other.GetSceneObject().CompareTag("Bone")) Shut();
}

void VacuumCleaner::Shut() {
  UIHandler::instance->OnLevelCompleted();
  if (!emoji) return;
  emoji->Slept();
  if (!canvas) return;
  canvas->SetActive(false);
  shaking = false;
  if (rb) {
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
  }
}

}  // namespace game
