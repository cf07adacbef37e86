/*
 * Binds the image's fields to content and keeps the fill fraction within 0..1. Reflect hands out
 * the raw field, so the getter clamps as well as the setter.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"

namespace engine {

void Image::Reflect(FieldVisitor& visitor) {
  visitor.Visit("sprite", sprite);
  visitor.Visit("color", color);
  // "type" names the component itself in content files.
  visitor.Visit("imageType", type, {"Simple", "Filled"});
  visitor.Visit("fillMethod", fillMethod, {"Horizontal", "Vertical", "Radial360"});
  visitor.Visit("fillOrigin", fillOrigin);
  visitor.Visit("fillAmount", fillAmount);
  visitor.Visit("raycastTarget", raycastTarget);
}

float Image::FillAmount() const { return std::clamp(fillAmount, 0.0f, 1.0f); }

// NaN is the one value unequal to itself; it is stored as 0.
void Image::SetFillAmount(float value) { fillAmount = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace engine
