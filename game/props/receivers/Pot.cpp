#include "game/props/receivers/Pot.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/scene/SceneObject.h"
#include "game/character/Emoji.h"
#include "game/props/receivers/MealBox.h"
#include "game/ui/UIHandler.h"

namespace game {

void Pot::Reflect(engine::FieldVisitor& v) {
  v.Visit("amount", amount);
  v.Visit("mealBox", mealBox);
  v.Visit("emoji", emoji);
}

void Pot::OnContactEnter(const engine::Contact& contact) {
  if (!contact.otherObject || !contact.otherObject->CompareTag("Meal")) return;
  if (!received_.FirstArrival(*contact.otherObject)) return;
  amount -= 1;
  if (amount > 0) return;
  if (!mealBox) return;
  mealBox->drop = false;
  UIHandler::instance->OnLevelCompleted();
  if (emoji) emoji->Slept();
}

}  // namespace game
