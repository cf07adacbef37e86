#include "game/props/disturbances/LightHandler.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/character/Emoji.h"
#include "game/core/GameManager.h"
#include "game/effects/Emission.h"
#include "game/ui/UIHandler.h"

namespace game {

void LightHandler::Reflect(engine::FieldVisitor& v) {
  v.Visit("directionalLight", directionalLight);
  v.Visit("pointLight", pointLight);
  v.Visit("lightMeshRenderer", lightMeshRenderer);
  v.Visit("emoji", emoji);
}

void LightHandler::Start() {
  lightMeshRenderer = GetSceneObject().GetComponent<engine::MeshRenderer>();
  directionalLight = GameManager::instance ? GameManager::instance->directionalLight : nullptr;
  if (directionalLight) directionalLight->intensity = 0.0f;
  if (engine::Renderer* renderer = GetScene().GetRenderer()) renderer->ambientIntensity = kDimAmbient;
}

void LightHandler::OnContactEnter(const engine::Contact& contact) {
  if (!contact.otherObject || !contact.otherObject->CompareTag("Bone")) return;
  UIHandler::instance->OnLevelCompleted();
  if (!emoji) return;
  emoji->Slept();
  if (!pointLight) return;
  pointLight->intensity = 0.0f;
  if (lightMeshRenderer) Emission::Set(*lightMeshRenderer, false);
}

}  // namespace game
