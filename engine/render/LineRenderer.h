#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

/// A polyline through world-space points, drawn as a flat, unlit strip
/// `width` metres wide that turns to face the camera.
class LineRenderer final : public Component {
  RAGNAP_COMPONENT(LineRenderer)

 public:
  /// World space, in order.
  std::vector<glm::vec3> positions;
  float width = 0.05f;
  glm::vec4 color{1.0f};

  void Reflect(FieldVisitor& visitor) override;

  int PositionCount() const { return static_cast<int>(positions.size()); }
  /// Grows with copies of the last point (or the origin), or cuts the tail.
  void SetPositionCount(int count);
  /// `index` must be below PositionCount.
  void SetPosition(int index, glm::vec3 position);
  glm::vec3 GetPosition(int index) const;
};

}  // namespace engine
