/*
 * Shows how far an item is towards being unlocked. The setter turns its argument into a stored
 * 0..1 progress, then starts the fill tween and writes the label from it. Unwired scene references
 * are skipped.
 */
#include "game/ui/UnlockUI.h"

#include <cmath>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/ShineSpin.h"

namespace game {

void UnlockUI::Reflect(engine::FieldVisitor& v) {
  v.Visit("shineHolder", shineHolder);
  v.Visit("itemBackgroundIcon", itemBackgroundIcon);
  v.Visit("itemIcon", itemIcon);
  v.Visit("unlockPercentageText", unlockPercentageText);
  v.Visit("unlockedTextHolder", unlockedTextHolder);
}

void UnlockUI::UnlockShine() {
  if (shineHolder) StartShineSpin(*this, shineHolder->GetTransform());
}

void UnlockUI::SetUnlockItemIcon(const engine::AssetRef<engine::Texture>& itemIconSprite) {
  if (itemIcon) itemIcon->SetSprite(itemIconSprite);
  if (itemBackgroundIcon) itemBackgroundIcon->SetSprite(itemIconSprite);
}

// Up to and including 1 the value is a fraction, above it a percentage: 0.45 and 45 both store
// 0.45, while 1 means full, not one percent.
void UnlockUI::SetUnlockItemProgressValue(float value) {
  if (value >= 0.0f && value <= 1.0f) {
    progressValue = value;
  } else if (value > 1.0f) {
    value = value / 100.0f;
    progressValue = value;
  } else {
    value = progressValue;
  }
  float target = progressValue;
  // Nearly full snaps to full: 0.995 gives a difference of 0.005, so 1 is stored and later reads
  // return 1.
  if (std::abs(value - 1.0f) < 0.01f) {
    if (unlockedTextHolder) unlockedTextHolder->GetSceneObject().SetActive(true);
    progressValue = 1.0f;
    target = 1.0f;
  }
  if (itemIcon) engine::Tweens::FillAmount(*this, *itemIcon, target, kFillSeconds);
  if (unlockPercentageText) {
    unlockPercentageText->SetText("% " + std::to_string(static_cast<int>(progressValue * 100.0f)));
  }
}

}  // namespace game
