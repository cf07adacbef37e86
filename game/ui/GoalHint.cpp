#include "game/ui/GoalHint.h"

#include "engine/content/FieldVisitor.h"

namespace game {

void GoalHint::Reflect(engine::FieldVisitor& v) {
  v.Visit("text", text);
  v.Visit("loseText", loseText);
  v.Visit("winTitle", winTitle);
  v.Visit("failTitle", failTitle);
}

}  // namespace game
