#include "game/ui/ChestFill.h"

#include "engine/anim/Tween.h"
#include "engine/content/FieldVisitor.h"
#include "game/ui/ShineSpin.h"

namespace game {

void ChestFill::Reflect(engine::FieldVisitor& v) {
  v.Visit("rewardIcon", rewardIcon);
  v.Visit("shineHolder", shineHolder);
  v.Visit("progressSlider", progressSlider);
  v.Visit("stageDoneSprite", stageDoneSprite);
  v.Visit("currentStageSprite", currentStageSprite);
  v.Visit("uncompletedStageSprite", uncompletedStageSprite);
  v.Visit("stages", stages);
}

void ChestFill::ChestFillShine() {
  if (shineHolder) StartShineSpin(*this, shineHolder->GetTransform());
}

void ChestFill::SetChestFillRewardIcon(const engine::AssetRef<engine::Texture>& rewardIconSprite) {
  if (rewardIcon) rewardIcon->SetSprite(rewardIconSprite);
}

void ChestFill::SetChestFillProgressValue(int value) {
  // A value such as 0 or 4 leaves the stored one in place, and the code below redraws from that.
  if (value >= 1 && value <= 3) progressValue = value;
  if (progressSlider) {
    // Stage 2 gives 2 * 0.33 = 0.66 of the bar.
    engine::Tweens::FillAmount(*this, *progressSlider, static_cast<float>(progressValue) * kStageFill, kFillSeconds);
  }
  const int count = static_cast<int>(stages.size());
  for (int i = 0; i < progressValue && i < count; ++i) {
    if (engine::Image* stage = stages[static_cast<size_t>(i)].Get()) stage->SetSprite(stageDoneSprite);
  }
  // Stages count from 0, so the stored value is also the index of the next one: at 1, stage 0 is
  // done and stage 1 current. At 3 none is current, even if the list is longer.
  if (progressValue != 3 && progressValue < count) {
    if (engine::Image* stage = stages[static_cast<size_t>(progressValue)].Get()) stage->SetSprite(currentStageSprite);
  }
}

void ChestFill::EmptyChest() {
  progressValue = 0;
  if (progressSlider) engine::Tweens::FillAmount(*this, *progressSlider, 0.0f, kFillSeconds);
  for (size_t i = 0; i < stages.size(); ++i) {
    if (engine::Image* stage = stages[i].Get()) stage->SetSprite(i == 0 ? currentStageSprite : uncompletedStageSprite);
  }
}

}  // namespace game
