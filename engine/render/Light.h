#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// A directional light shines along its object's forward (+Z) everywhere; a
/// point light shines from its object's position and fades to nothing at
/// `range`. Each adds colour * intensity to the lambert term.
class Light final : public Component {
  RAGNAP_COMPONENT(Light)

 public:
  enum class Type { Directional, Point };

  Type type = Type::Directional;
  float intensity = 1.0f;
  /// Metres; point lights only.
  float range = 10.0f;
  glm::vec4 color{1.0f};
  /// Directional lights only: the first such light casts soft shadows from
  /// every opaque mesh (depth cues for the top-down camera).
  bool shadows = true;

  void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
