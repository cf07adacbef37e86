#include "game/props/impacts/Bottle.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace game {

void Bottle::Reflect(engine::FieldVisitor& v) {
  v.Visit("rb", rb);
  v.Visit("bottle", bottle);
  v.Visit("shatteredBottle", shatteredBottle);
}

float Bottle::KineticEnergy() const { return rb ? std::abs(glm::length(rb->Velocity())) : 0.0f; }

void Bottle::OnContactEnter(const engine::Contact& /*contact*/) {
  // The pieces are already out; a second break would re-parent nothing new.
  if (broken_ || !(KineticEnergy() > kBreakSpeed)) return;
  broken_ = true;
  if (bottle) bottle->SetActive(false);
  if (engine::SceneObject* pieces = shatteredBottle.Get()) {
    pieces->SetActive(true);
    pieces->GetTransform().SetParent(nullptr, true);
    GetScene().Destroy(*pieces, kPiecesLife);
  }
}

}  // namespace game
