/*
 * Waits for OutcomeWatch to report a completed level, then plays the burst at the anchor plus the
 * offset, or where the effect already stands without an anchor.
 */
#include "game/effects/WinBurst.h"

#include "engine/content/FieldVisitor.h"
#include "game/effects/ParticleBurst.h"

namespace game {

void WinBurst::Reflect(engine::FieldVisitor& v) {
  v.Visit("burst", burst);
  v.Visit("anchor", anchor);
  v.Visit("offset", offset);
}

void WinBurst::Update() {
  if (watch.Poll() != OutcomeWatch::Change::Completed) return;
  engine::ParticleEffect* effect = burst.Get();
  if (!effect) return;
  const engine::Transform* at = anchor.Get();
  ParticleBurst::At(*effect, at ? at->Position() + offset : effect->GetTransform().Position());
}

}  // namespace game
