#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/scene/Component.h"

namespace engine {

/// Gives the MeshRenderer on its object a soft shape (see MeshShapes), built
/// at its real size when the object wakes: leave the object's scale at 1.
/// Identical shapes share one mesh.
///  - RoundedBox: `size` full extents, `radius` on every edge;
///  - RoundedCylinder: `size.x` diameter, `size.y` height, `radius` on both rims;
///  - Torus: `size.x` ring diameter, `size.y` tube thickness;
///  - Lathe: `profile`, [radius, height] points bottom to top, turned about Y.
class ShapeMesh final : public Component {
  RAGNAP_COMPONENT(ShapeMesh)

 public:
  enum class Shape { RoundedBox, RoundedCylinder, Torus, Lathe };

  Shape shape = Shape::RoundedBox;
  glm::vec3 size{1.0f};
  float radius = 0.1f;
  /// Steps per quarter round (boxes, rims) or around (cylinders, tori, lathes: x8).
  int segments = 4;
  std::vector<glm::vec2> profile;

  void Reflect(FieldVisitor& visitor) override;
  void Awake() override;

  /// Builds (or finds) the mesh these fields describe.
  std::shared_ptr<const MeshData> Build() const;
  static const std::vector<std::string_view>& ShapeNames();
};

}  // namespace engine
