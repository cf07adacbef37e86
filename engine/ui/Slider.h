#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// A bar showing a value between minValue and maxValue. The value is kept in
/// range on every write (also when the bounds move); with the bounds given
/// the wrong way round (min > max) the range is [max, min]. The fill
/// rectangle's anchorMax.x follows the normalized value (set at once, and
/// again before each layout).
class Slider final : public Component {
  RAGNAP_COMPONENT(Slider)
 public:
  void Reflect(FieldVisitor& visitor) override;
  /// Clamps a value loaded from content.
  void Awake() override;

  float Value() const { return value; }
  void SetValue(float newValue);
  float MinValue() const { return minValue; }
  void SetMinValue(float newMin);
  float MaxValue() const { return maxValue; }
  void SetMaxValue(float newMax);
  /// (value - min) / (max - min); 0 when min == max.
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);
  /// Writes the normalized value into fillRect's anchorMax.x.
  void UpdateFill();

  float minValue = 0.0f;
  float maxValue = 1.0f;
  /// Values are rounded to the nearest integer.
  bool wholeNumbers = false;
  float value = 0.0f;
  Ref<UiRect> fillRect;

 private:
  float Clamped(float v) const;
};

}  // namespace engine
