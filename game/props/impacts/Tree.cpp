#include "game/props/impacts/Tree.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/character/Emoji.h"
#include "game/ui/UIHandler.h"

namespace game {

void Tree::Reflect(engine::FieldVisitor& v) {
  v.Visit("emoji", emoji);
  v.Visit("amount", amount);
  v.Visit("apple", apple);
  v.Visit("appleAnimator", appleAnimator);
  v.Visit("minHitForce", minHitForce);
}

float Tree::KineticEnergy(const engine::RigidBody& rb) { return std::abs(glm::length(rb.Velocity())); }

void Tree::OnContactEnter(const engine::Contact& contact) {
  if (!contact.otherObject || !contact.otherObject->CompareTag("Bone")) return;
  // Bones always carry a body; a tagged static collider cannot be measured.
  if (!contact.otherBody) return;
  const float speed = KineticEnergy(*contact.otherBody);
  engine::Log::Debug(fmt::format("{}", speed));
  if (!(speed > minHitForce)) return;
  if (appleAnimator) appleAnimator->SetTrigger("Shake");
  amount -= 1;
  if (amount > 0) return;
  if (UIHandler::instance) UIHandler::instance->OnLevelCompleted();
  if (appleAnimator) appleAnimator->SetEnabled(false);
  if (emoji) emoji->WokeUp();
  if (apple) {
    apple->SetUseGravity(true);
    apple->WakeUp();
  }
}

}  // namespace game
