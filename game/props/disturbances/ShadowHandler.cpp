#include "game/props/disturbances/ShadowHandler.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/character/Emoji.h"
#include "game/ui/UIHandler.h"

namespace game {

void ShadowHandler::Reflect(engine::FieldVisitor& v) {
  v.Visit("head", head);
  v.Visit("emoji", emoji);
  v.Visit("ready", ready);
}

void ShadowHandler::Start() { CallLater(kReadyDelay, &ShadowHandler::SetReady); }

void ShadowHandler::SetReady() { ready = true; }

void ShadowHandler::OnTriggerEnter(engine::Collider& other) {
  if (!ready || !other.GetSceneObject().CompareTag("Bone") || head != &other.GetTransform()) return;
  if (!emoji) return;
  emoji->Slept();
  UIHandler::instance->OnLevelCompleted();
}

}  // namespace game
