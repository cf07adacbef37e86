/*
 * Writes the HUD's two labels and tweens the settings panel between its full height and a third of
 * it.
 */
#include "game/ui/GameUI.h"

#include "engine/anim/Tween.h"
#include "engine/content/FieldVisitor.h"

namespace game {

void GameUI::Reflect(engine::FieldVisitor& v) {
  v.Visit("levelCountText", levelCountText);
  v.Visit("coinCountText", coinCountText);
  v.Visit("settingsHolder", settingsHolder);
}

void GameUI::Start() {
  if (settingsHolder) settingsSizeDelta = settingsHolder->SizeDelta();
}

void GameUI::ToggleSettingsButtonClick() {
  const bool old = settingsToggle;
  settingsToggle = !old;
  if (!settingsHolder) return;
  // Both sizes derive from the one stored in Start, never from the current size, so a click in
  // mid-tween cannot make the panel drift: (300, 90) goes to (300, 30) and back.
  const glm::vec2 to = old ? settingsSizeDelta : glm::vec2(settingsSizeDelta.x, settingsSizeDelta.y / 3.0f);
  engine::Tweens::Size(*this, *settingsHolder, to, kToggleSeconds);
}

void GameUI::SetLevelCountText(const std::string& levelText) {
  if (levelCountText) levelCountText->SetText(levelText);
}

void GameUI::SetCoinText(const std::string& coinText) {
  if (coinCountText) coinCountText->SetText(coinText);
}

}  // namespace game
