#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {

/// The built-in shapes, unit sized and centred on the object's origin:
/// box 1 x 1 x 1; sphere of diameter 1; capsule of height 2 and radius 0.5
/// along Y; cylinder of height 2 and radius 0.5 along Y; plane 10 x 10 on XZ
/// facing +Y; quad 1 x 1 on XY facing -Z (towards a camera looking along +Z).
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad, Custom };

/// Names in content order ("Box", "Sphere", ...), for enum fields.
const std::vector<std::string_view>& PrimitiveMeshNames();

/// Triangles with per-vertex normals and texture coordinates. Front faces wind
/// so that (b - a) x (c - a) points out of the shape.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  /// The backend's handle (0: not uploaded yet).
  mutable uint32_t gpuHandle = 0;

 private:
  mutable glm::vec3 boundsMin_{0.0f};
  mutable glm::vec3 boundsMax_{0.0f};
  mutable bool boundsKnown_ = false;

 public:

  /// Local-space bounds of `positions`, measured on the first call and kept:
  /// like the uploaded copy on the GPU, they assume a mesh is finished once
  /// it is drawn. Call RecomputeBounds after changing the positions of a
  /// mesh that has been drawn (or a copy of one).
  glm::vec3 BoundsMin() const;
  glm::vec3 BoundsMax() const;
  void RecomputeBounds() const;

  /// The shared geometry of a built-in shape (built once, never freed).
  static const MeshData& Primitive(PrimitiveMesh kind);
};

}  // namespace engine
