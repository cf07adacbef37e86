/*
 * Turns the reflected shape fields into a mesh and hands it to the MeshRenderer on the same
 * object. Awake does this once, through Build, which looks in a process-wide cache before
 * generating anything. The fields must therefore be set before the object wakes; later changes
 * reach the renderer only if someone calls Build and passes the result on.
 */
#include "engine/render/ShapeMesh.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "engine/content/FieldVisitor.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/scene/SceneObject.h"

namespace engine {

const std::vector<std::string_view>& ShapeMesh::ShapeNames() {
  static const std::vector<std::string_view> names{"RoundedBox", "RoundedCylinder", "Torus", "Lathe"};
  return names;
}

void ShapeMesh::Reflect(FieldVisitor& visitor) {
  visitor.Visit("shape", shape, ShapeNames());
  visitor.Visit("size", size);
  visitor.Visit("radius", radius);
  visitor.Visit("segments", segments);
  visitor.Visit("profile", profile);
}

// The cache holds weak pointers, so a mesh lives only as long as someone uses it; an expired entry
// fails lock() and is rebuilt and replaced below.
std::shared_ptr<const MeshData> ShapeMesh::Build() const {
  // Rooms repeat the same pieces many times: one mesh per distinct shape.
  static std::map<std::string, std::weak_ptr<const MeshData>> cache;
  // The key takes in every field, even those the chosen shape ignores, and prints floats to the
  // stream's default six significant digits.
  std::ostringstream key;
  key << static_cast<int>(shape) << ' ' << size.x << ' ' << size.y << ' ' << size.z << ' ' << radius << ' ' << segments;
  for (const glm::vec2& p : profile) key << ' ' << p.x << ',' << p.y;
  if (auto found = cache[key.str()].lock()) return found;
  // Bounds the triangle count: segments 4 gives a torus 32 by 12 steps, while 0 counts as 1 and 40
  // as 16.
  const int steps = std::clamp(segments, 1, 16);
  std::shared_ptr<MeshData> mesh;
  switch (shape) {
    case Shape::RoundedBox:
      mesh = std::make_shared<MeshData>(MeshShapes::RoundedBox(size, radius, steps));
      break;
    case Shape::RoundedCylinder:
      mesh = std::make_shared<MeshData>(MeshShapes::RoundedCylinder(size.x, size.y, radius, 8 * steps, steps));
      break;
    case Shape::Torus:
      mesh = std::make_shared<MeshData>(MeshShapes::Torus(size.x, size.y, 8 * steps, 3 * steps));
      break;
    case Shape::Lathe:
      mesh = std::make_shared<MeshData>(MeshShapes::Lathe(profile, 8 * steps));
      break;
  }
  cache[key.str()] = mesh;
  return mesh;
}

void ShapeMesh::Awake() {
  auto* renderer = GetSceneObject().GetComponent<MeshRenderer>();
  if (!renderer) {
    Log::Warning("ShapeMesh on \"" + GetSceneObject().Name() + "\": no MeshRenderer to give the shape to");
    return;
  }
  std::shared_ptr<const MeshData> mesh = Build();
  // Returning here leaves the renderer with whatever mesh it already had.
  if (mesh->indices.empty()) {
    Log::Warning("ShapeMesh on \"" + GetSceneObject().Name() + "\": the shape is empty (a lathe needs two profile points)");
    return;
  }
  renderer->SetCustomMesh(std::move(mesh));
}

}  // namespace engine
