#include "game/props/disturbances/Remote.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "game/character/Emoji.h"
#include "game/core/GameManager.h"
#include "game/props/disturbances/LightFlicker.h"
#include "game/ui/UIHandler.h"

namespace game {

void Remote::Reflect(engine::FieldVisitor& v) {
  v.Visit("remoteOnHand", remoteOnHand);
  v.Visit("meshRenderer", meshRenderer);
  v.Visit("dark", dark);
  v.Visit("light", light);
  v.Visit("emoji", emoji);
  v.Visit("lineRenderer", lineRenderer);
}

void Remote::Start() {
  StartRoutine(ScreenBlink());
  if (GameManager::instance && GameManager::instance->directionalLight) {
    GameManager::instance->directionalLight->intensity = 0.0f;
  }
}

glm::vec4 Remote::RandomColor() const { return LightFlicker::RandomColor(); }

engine::Routine Remote::ScreenBlink() {
  engine::Ref<engine::Light> tvLight = light ? light->GetComponent<engine::Light>() : nullptr;
  while (light && light->ActiveSelf()) {
    if (!tvLight) co_return;
    tvLight->range = LightFlicker::RandomRange();
    tvLight->color = RandomColor();
    co_await engine::WaitSeconds{LightFlicker::RandomHold()};
  }
}

void Remote::OnTriggerEnter(engine::Collider& other) {
  if (other.GetSceneObject().Name() != "Hand") return;
  if (!lineRenderer) return;
  lineRenderer->SetEnabled(true);
  if (!remoteOnHand) return;
  GetTransform().SetPositionAndRotation(remoteOnHand->Position(), remoteOnHand->Rotation());
  GetTransform().SetParent(remoteOnHand.Get(), true);
  lineRenderer->SetPositionCount(2);
}

void Remote::Update() {
  const glm::vec3 origin = GetTransform().Position();
  const glm::vec3 direction = -GetTransform().Forward();
  if (!lineRenderer) return;
  // The line may come from content with fewer points; the pick-up sets two.
  if (lineRenderer->PositionCount() > 0) lineRenderer->SetPosition(0, origin);
  engine::PhysicsWorld* physics = GetScene().Physics();
  engine::RaycastHit hit{};
  const int everyLayerButIgnored = engine::kAllLayers & ~(1 << engine::kIgnoreRaycastLayer);
  if (physics && physics->Raycast(engine::Ray{origin, direction}, kReach, everyLayerButIgnored, hit)) {
    if (lineRenderer->PositionCount() > 1) lineRenderer->SetPosition(1, hit.point);
    const engine::SceneObject& target =
        hit.rigidBody ? hit.rigidBody->GetSceneObject() : hit.collider->GetSceneObject();
    if (target.Name() != "TV") return;
    lineRenderer->SetEnabled(false);
    if (!meshRenderer) return;
    meshRenderer->SetSharedMaterial(dark);
    if (!light) return;
    light->SetActive(false);
    UIHandler::instance->OnLevelCompleted();
    if (emoji) emoji->Slept();
  } else if (lineRenderer->PositionCount() > 1) {
    lineRenderer->SetPosition(1, origin + direction * kMissLength);
  }
}

}  // namespace game
