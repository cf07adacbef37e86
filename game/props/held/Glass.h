#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// A glass of water taken in one hand (world-pose snap) and emptied over
/// an object named "Head". No guards: every new entry of the hand snaps it
/// back to its marker, and every "Head" entry while held pours, reports and
/// sends the bubble to sleep again.
class Glass : public engine::Behaviour {
  RAGNAP_COMPONENT(Glass)

 public:
  engine::Ref<engine::Transform> hand;
  engine::Ref<engine::Transform> referancePoint;
  /// Template of one water drop (kept inactive in the level).
  engine::Ref<engine::Transform> waterParticle;
  /// Drops per pour.
  int maxMarticleCount = 0;
  engine::Ref<engine::Transform> waterSpawnPoint;
  /// Half-width of the square scatter area, world units.
  float spread = 0.0f;
  engine::Ref<Emoji> emoji;

  /// In the hand (runtime).
  bool grabbed = false;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool SpawnParticle();
};

}  // namespace game
