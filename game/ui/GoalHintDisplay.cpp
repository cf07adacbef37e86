/*
 * Polls the game manager's current level in LateUpdate and calls Show when it differs from the one
 * last shown, so the labels are written once per change and not every frame.
 */
#include "game/ui/GoalHintDisplay.h"

#include "engine/content/FieldVisitor.h"
#include "game/core/GameManager.h"
#include "game/ui/GoalHint.h"

namespace game {

void GoalHintDisplay::Reflect(engine::FieldVisitor& v) {
  v.Visit("text", text);
  v.Visit("loseText", loseText);
}

void GoalHintDisplay::LateUpdate() {
  const engine::SceneObject* level = GameManager::instance ? GameManager::instance->CurrentScenePrefab() : nullptr;
  // A new level instance (each preparation makes one, a restart too).
  if (shownAny && level == shown.Get()) return;
  Show(level);
}

void GoalHintDisplay::Show(const engine::SceneObject* level) {
  shown = const_cast<engine::SceneObject*>(level);
  // Needed because a null level equals the empty `shown`: without the flag, starting with no level
  // would never clear the labels.
  shownAny = true;
  const GoalHint* hint = level ? level->GetComponent<GoalHint>() : nullptr;
  if (engine::TextLabel* label = text.Get()) label->SetText(hint ? hint->text : std::string());
  if (engine::TextLabel* label = loseText.Get()) {
    const std::string lose = hint ? hint->loseText : std::string();
    label->SetText(lose);
    label->GetSceneObject().SetActive(!lose.empty());
  }
}

}  // namespace game
