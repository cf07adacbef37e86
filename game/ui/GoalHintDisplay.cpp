#include "game/ui/GoalHintDisplay.h"

#include "engine/content/FieldVisitor.h"
#include "game/core/GameManager.h"
#include "game/ui/GoalHint.h"

namespace game {

void GoalHintDisplay::Reflect(engine::FieldVisitor& v) {
  v.Visit("text", text);
  v.Visit("loseText", loseText);
  v.Visit("winTitle", winTitle);
  v.Visit("failTitle", failTitle);
}

void GoalHintDisplay::LateUpdate() {
  const engine::SceneObject* level = GameManager::instance ? GameManager::instance->CurrentScenePrefab() : nullptr;
  // A new level instance (each preparation makes one, a restart too).
  if (shownAny && level == shown.Get()) return;
  Show(level);
}

void GoalHintDisplay::Show(const engine::SceneObject* level) {
  if (!shownAny) {
    if (winTitle) sceneWinTitle_ = winTitle->Text();
    if (failTitle) sceneFailTitle_ = failTitle->Text();
  }
  shown = const_cast<engine::SceneObject*>(level);
  shownAny = true;
  const GoalHint* hint = level ? level->GetComponent<GoalHint>() : nullptr;
  if (engine::TextLabel* label = winTitle.Get()) {
    label->SetText(hint && !hint->winTitle.empty() ? hint->winTitle : sceneWinTitle_);
  }
  if (engine::TextLabel* label = failTitle.Get()) {
    label->SetText(hint && !hint->failTitle.empty() ? hint->failTitle : sceneFailTitle_);
  }
  if (engine::TextLabel* label = text.Get()) label->SetText(hint ? hint->text : std::string());
  if (engine::TextLabel* label = loseText.Get()) {
    const std::string lose = hint ? hint->loseText : std::string();
    label->SetText(lose);
    label->GetSceneObject().SetActive(!lose.empty());
  }
}

}  // namespace game
