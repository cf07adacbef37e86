/*
 * Keeps a slider's value inside its bounds and mirrors it into the fill rectangle. The setters all
 * end in SetValue, which clamps and then calls UpdateFill; direct writes to the public fields skip
 * both.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldVisitor.h"

namespace engine {

void Slider::Reflect(FieldVisitor& visitor) {
  visitor.Visit("minValue", minValue);
  visitor.Visit("maxValue", maxValue);
  visitor.Visit("wholeNumbers", wholeNumbers);
  visitor.Visit("value", value);
  visitor.Visit("fillRect", fillRect);
}

void Slider::Awake() {
  value = Clamped(value);
  UpdateFill();
}

float Slider::Clamped(float v) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  if (v != v) v = lo;
  // Rounding before the clamp gives the bounds the last word: with a maximum of 2.5, 2.5 rounds to
  // 3 and comes back to 2.5.
  if (wholeNumbers) v = std::round(v);
  return std::clamp(v, lo, hi);
}

void Slider::SetValue(float newValue) {
  value = Clamped(newValue);
  UpdateFill();
}

void Slider::SetMinValue(float newMin) {
  minValue = newMin;
  SetValue(value);
}

void Slider::SetMaxValue(float newMax) {
  maxValue = newMax;
  SetValue(value);
}

float Slider::NormalizedValue() const {
  if (minValue == maxValue) return 0.0f;
  // Also holds for reversed bounds: min 10, max 0, value 4 gives -6 / -10 = 0.6.
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * normalized); }

void Slider::UpdateFill() {
  if (UiRect* fill = fillRect.Get()) fill->anchorMax.x = NormalizedValue();
}

}  // namespace engine
