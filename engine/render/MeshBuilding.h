#pragma once

// Shared by the built-in primitives (MeshData) and the soft shapes
// (MeshShapes): private to engine/render.

#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/render/MeshData.h"

namespace engine::mesh_building {

inline uint32_t AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Drops the faces that have no area (two corners at one point, or all three
// on a line), such as the slivers where grid lines meet at a pole or a
// corner. The test is on the angle, not the area: with fused multiply-adds
// (arm64) the cross product of two equal edges is not exactly zero but a
// rounding error near 1e-9, which an area threshold would keep as a face
// with no direction; small faces of real shapes keep their angles.
inline void DropDegenerate(MeshData& m) {
  std::vector<uint32_t> kept;
  kept.reserve(m.indices.size());
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    const glm::vec3 u = b - a, v = c - a;
    if (u == v || glm::length(glm::cross(u, v)) <= 1e-6f * glm::length(u) * glm::length(v)) continue;
    kept.insert(kept.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
  }
  m.indices = std::move(kept);
}

// Builders only say which corners make a face; this settles the winding from
// the vertex normals so every face points out.
inline void OrientOutward(MeshData& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    const glm::vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
    if (glm::dot(glm::cross(b - a, c - a), n) < 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

}  // namespace engine::mesh_building
