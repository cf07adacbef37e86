#include "game/props/held/Glass.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/character/Emoji.h"
#include "game/props/shared/HandSnap.h"
#include "game/props/shared/RuntimeCopies.h"
#include "game/ui/UIHandler.h"

namespace game {

void Glass::Reflect(engine::FieldVisitor& v) {
  v.Visit("hand", hand);
  v.Visit("referancePoint", referancePoint);
  v.Visit("waterParticle", waterParticle);
  v.Visit("maxMarticleCount", maxMarticleCount);
  v.Visit("waterSpawnPoint", waterSpawnPoint);
  v.Visit("spread", spread);
  v.Visit("emoji", emoji);
}

void Glass::OnTriggerEnter(engine::Collider& other) {
  if (HandSnap::IsColliderOf(other, hand)) {
    if (!HandSnap::Snap(HandSnap::Kind::WorldPose, GetTransform(), *hand, referancePoint.Get())) return;
    grabbed = true;
  }
  if (other.GetSceneObject().Name() != "Head" || !grabbed) return;
  if (!SpawnParticle()) return;
  UIHandler::instance->OnLevelCompleted();
  if (emoji) emoji->Slept();
}

bool Glass::SpawnParticle() {
  return RuntimeCopies::Scatter(waterParticle.Get(), maxMarticleCount, waterSpawnPoint.Get(), spread,
                                GetTransform().Root());
}

}  // namespace game
