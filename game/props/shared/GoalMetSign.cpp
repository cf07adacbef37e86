#include "game/props/shared/GoalMetSign.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace game {

void GoalMetSign::Reflect(engine::FieldVisitor& v) {
  v.Visit("body", body);
  v.Visit("area", area);
  v.Visit("outside", outside);
  v.Visit("sign", sign);
}

bool GoalMetSign::Holds(const engine::Collider& collider, glm::vec3 world) {
  const glm::vec3 local = collider.GetTransform().InverseTransformPoint(world) - collider.Center();
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
    return glm::all(glm::lessThanEqual(glm::abs(local), box->Size() * 0.5f + 1e-4f));
  }
  if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
    return glm::length(local) <= sphere->Radius() + 1e-4f;
  }
  return false;
}

bool GoalMetSign::Met() const {
  if (!body || !area) return false;
  return Holds(*area, body->Position()) != outside;
}

void GoalMetSign::Start() {
  if (sign) sign->SetActive(Met());
}

void GoalMetSign::Update() {
  if (!sign) return;
  const bool met = Met();
  if (sign->ActiveSelf() != met) sign->SetActive(met);
}

}  // namespace game
