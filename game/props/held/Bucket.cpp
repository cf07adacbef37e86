#include "game/props/held/Bucket.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/character/Emoji.h"
#include "game/core/GameManager.h"
#include "game/props/shared/HandSnap.h"
#include "game/props/shared/RuntimeCopies.h"
#include "game/ui/UIHandler.h"

namespace game {

void Bucket::Reflect(engine::FieldVisitor& v) {
  v.Visit("lHand", lHand);
  v.Visit("lHandReferancePoint", lHandReferancePoint);
  v.Visit("rHand", rHand);
  v.Visit("rHandReferancePoint", rHandReferancePoint);
  v.Visit("waterParticle", waterParticle);
  v.Visit("maxMarticleCount", maxMarticleCount);
  v.Visit("waterSpawnPoint", waterSpawnPoint);
  v.Visit("spread", spread);
  v.Visit("emoji", emoji);
  v.Visit("flame", flame);
  v.Visit("smoke", smoke);
}

void Bucket::Start() {
  if (engine::Renderer* renderer = GetScene().GetRenderer()) renderer->ambientIntensity = 0.0f;
  if (GameManager::instance && GameManager::instance->directionalLight) {
    GameManager::instance->directionalLight->intensity = 0.12f;
  }
}

void Bucket::OnTriggerEnter(engine::Collider& other) {
  HandSnap::Grab(HandSnap::Kind::LocalPose, GetTransform(), other,
                 {{rHand, rHandReferancePoint}, {lHand, lHandReferancePoint}}, grabbed);
  if (!other.GetSceneObject().CompareTag("Fire") || !grabbed || used) return;
  used = true;
  if (!SpawnParticle()) return;
  UIHandler::instance->OnLevelCompleted();
  if (!flame) return;
  flame->SetActive(false);
  if (!smoke) return;
  smoke->SetActive(true);
  if (emoji) emoji->Slept();
}

bool Bucket::SpawnParticle() {
  // The root of the tree the holding hand belongs to: the level instance.
  return RuntimeCopies::Scatter(waterParticle.Get(), maxMarticleCount, waterSpawnPoint.Get(), spread,
                                GetTransform().Root());
}

}  // namespace game
