#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game {

/// A level-progress bar with the current and the next level's numbers at
/// its ends; value changes slide in 0.1 s.
class ProgressSlide : public engine::Behaviour {
  RAGNAP_COMPONENT(ProgressSlide)

 public:
  static constexpr float kSlideSeconds = 0.1f;

  void Reflect(engine::FieldVisitor& v) override;

  void SetProgressSlideValue(float value);
  float GetProgressSlideValue() const;
  /// The current number and the next, in decimal.
  void SetProgressSlideLevelCount(int currentLevelCount);

 private:
  engine::Ref<engine::Slider> progressSlider;
  engine::Ref<engine::TextLabel> currentLevelText;
  engine::Ref<engine::TextLabel> nextLevelText;
};

}  // namespace game
