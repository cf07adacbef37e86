#pragma once

#include <glm/glm.hpp>

#include "engine/content/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

/// A sprite (or a flat colour without one) stretched over its rectangle.
/// A Filled image shows only `fillAmount` of itself:
///   Horizontal: fillOrigin 0 grows from the left, 1 from the right;
///   Vertical:   fillOrigin 0 grows from the bottom, 1 from the top;
///   Radial360:  a pie clockwise from the top (fillOrigin is not used).
class Image final : public Component {
  RAGNAP_COMPONENT(Image)
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  void Reflect(FieldVisitor& visitor) override;

  const AssetRef<Texture>& Sprite() const { return sprite; }
  void SetSprite(AssetRef<Texture> value) { sprite = std::move(value); }
  const glm::vec4& Color() const { return color; }
  void SetColor(const glm::vec4& value) { color = value; }
  /// 0..1; written values are clamped.
  float FillAmount() const;
  void SetFillAmount(float value);

  AssetRef<Texture> sprite;
  glm::vec4 color{1.0f};
  /// "imageType" in content ("type" names the component there).
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  /// Pointer presses stop at this image (and go to a Button on it or above).
  bool raycastTarget = true;
};

}  // namespace engine
