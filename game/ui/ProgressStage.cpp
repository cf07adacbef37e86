#include "game/ui/ProgressStage.h"

#include <algorithm>
#include <string>

#include "engine/content/FieldVisitor.h"

namespace game {

void ProgressStage::Reflect(engine::FieldVisitor& v) {
  v.Visit("filledStageSprite", filledStageSprite);
  v.Visit("stages", stages);
  v.Visit("currentLevelText", currentLevelText);
  v.Visit("nextLevelText", nextLevelText);
}

void ProgressStage::SetProgressStageValue(int value) {
  // Only 1 to 3 replace the stored value. After a 2, a 7 fills the same two dots again; before the
  // first valid value, it does nothing.
  if (value >= 1 && value <= 3) {
    stageValue = value;
  } else if (stageValue < 1) {
    return;
  }
  // Content with fewer than three dots fills what it has.
  const int filled = std::min(stageValue, static_cast<int>(stages.size()));
  for (int i = 0; i < filled; ++i) {
    if (engine::Image* image = stages[static_cast<size_t>(i)].Get()) image->SetSprite(filledStageSprite);
  }
}

void ProgressStage::SetProgressStageLevelCount(int currentLevelCount) {
  if (currentLevelText) currentLevelText->SetText(std::to_string(currentLevelCount));
  // Widened: the level number can stand at the top of int's range.
  if (nextLevelText) nextLevelText->SetText(std::to_string(static_cast<long long>(currentLevelCount) + 1));
}

}  // namespace game
