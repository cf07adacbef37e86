/*
 * Exposes the two hint lines to the field visitor by name.
 */
#include "game/ui/GoalHint.h"

#include "engine/content/FieldVisitor.h"

namespace game {

void GoalHint::Reflect(engine::FieldVisitor& v) {
  v.Visit("text", text);
  v.Visit("loseText", loseText);
}

}  // namespace game
