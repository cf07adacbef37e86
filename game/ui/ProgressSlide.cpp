/*
 * Drives a level bar: values are tweened into the slider, while the two level numbers are written
 * at once. Each reference is tested on its own, so a bar may lack some of them.
 */
#include "game/ui/ProgressSlide.h"

#include <string>

#include "engine/anim/Tween.h"
#include "engine/content/FieldVisitor.h"

namespace game {

void ProgressSlide::Reflect(engine::FieldVisitor& v) {
  v.Visit("progressSlider", progressSlider);
  v.Visit("currentLevelText", currentLevelText);
  v.Visit("nextLevelText", nextLevelText);
}

void ProgressSlide::SetProgressSlideValue(float value) {
  if (progressSlider) engine::Tweens::SliderValue(*this, *progressSlider, value, kSlideSeconds);
}

// Reads the slider itself, so during the 0.1 s after a set it can return a value still on its way.
float ProgressSlide::GetProgressSlideValue() const { return progressSlider ? progressSlider->Value() : 0.0f; }

void ProgressSlide::SetProgressSlideLevelCount(int currentLevelCount) {
  if (currentLevelText) currentLevelText->SetText(std::to_string(currentLevelCount));
  // Widened: the level number can stand at the top of int's range.
  if (nextLevelText) nextLevelText->SetText(std::to_string(static_cast<long long>(currentLevelCount) + 1));
}

}  // namespace game
