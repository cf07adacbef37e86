#include "game/props/held/Handcuff.h"

#include "engine/content/FieldVisitor.h"

namespace game {

void Handcuff::Reflect(engine::FieldVisitor& v) {
  v.Visit("joint", joint);
  v.Visit("hand", hand);
}

void Handcuff::Start() { CallLater(0.2f, &Handcuff::Init); }

void Handcuff::Init() {
  if (!joint) return;
  joint->SetActive(true);
  if (!hand) return;
  // Replaces whatever constraints the hand had.
  hand->SetConstraints(engine::RigidBodyConstraints::FreezePosition);
}

}  // namespace game
