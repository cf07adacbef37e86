#include "game/effects/WinBurst.h"

#include "engine/content/FieldVisitor.h"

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
  if (engine::Transform* at = anchor.Get()) effect->GetTransform().SetPosition(at->Position() + offset);
  effect->Play();
}

}  // namespace game
