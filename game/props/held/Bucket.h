#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// A bucket of water carried in either hand to a fire (an object tagged
/// "Fire"): it pours once, puts the flame out, shows the smoke and the
/// sleeper sleeps. The room is dark until then: before its first frame the
/// bucket sets the ambient light to 0 and the directional light to 0.12
/// (every level preparation puts both back to 1).
class Bucket : public engine::Behaviour {
  RAGNAP_COMPONENT(Bucket)

 public:
  engine::Ref<engine::Transform> lHand;
  engine::Ref<engine::Transform> lHandReferancePoint;
  engine::Ref<engine::Transform> rHand;
  engine::Ref<engine::Transform> rHandReferancePoint;
  /// Template of one water drop (kept inactive in the level).
  engine::Ref<engine::Transform> waterParticle;
  /// Drops per pour.
  int maxMarticleCount = 0;
  /// The drops are scattered around this point's world position.
  engine::Ref<engine::Transform> waterSpawnPoint;
  /// Half-width of the square scatter area, world units.
  float spread = 0.0f;
  engine::Ref<Emoji> emoji;
  engine::Ref<engine::SceneObject> flame;
  engine::Ref<engine::SceneObject> smoke;

  /// In a hand (runtime).
  bool grabbed = false;
  /// The water has been poured, once only (runtime).
  bool used = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  /// False when drops were due but the drop template or the spawn point is
  /// missing (the pour, and the rest of the goal, stop there).
  bool SpawnParticle();
};

}  // namespace game
