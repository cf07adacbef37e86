#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/MeshData.h"

namespace engine {

/// Soft shapes for furniture and props, built at their real size and centred
/// on the origin, with smooth normals and front faces pointing out.
namespace MeshShapes {

/// A box of full extents `size` whose edges and corners are rounded with
/// `radius` (clamped to half the smallest side), `segments` steps per quarter round.
MeshData RoundedBox(glm::vec3 size, float radius, int segments = 4);

/// An upright cylinder (`diameter` across X and Z, `height` along Y) whose two
/// rims are rounded with `radius`; `sides` around Y.
MeshData RoundedCylinder(float diameter, float height, float radius, int sides = 32, int segments = 4);

/// A ring in the XZ plane: `ringDiameter` through the tube's centre line,
/// `tubeDiameter` thick.
MeshData Torus(float ringDiameter, float tubeDiameter, int sides = 32, int tubeSides = 12);

/// `profile` ([radius, height] pairs, bottom to top) turned about Y. A point
/// given twice in a row makes a sharp crease there.
MeshData Lathe(const std::vector<glm::vec2>& profile, int sides = 32);

}  // namespace MeshShapes
}  // namespace engine
