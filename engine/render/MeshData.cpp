/*
 * Builds the six built-in shapes and measures mesh bounds. Each maker adds vertices with their
 * normals and texture coordinates, then lists triangle corners by index. The box picks its corners
 * so that they already wind outwards; the other makers finish with OrientOutward, which reads the
 * normals and so must come last. Primitive builds all the shapes together on its first call and
 * hands out references to them. Bounds are worked out on the first request and kept in mutable
 * fields, so even a const mesh is written to then.
 */
#include "engine/render/MeshData.h"

#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <glm/gtc/constants.hpp>

#include "engine/render/MeshBuilding.h"

namespace engine {

// A name's position equals its PrimitiveMesh value, so the list and the enum must change together.
const std::vector<std::string_view>& PrimitiveMeshNames() {
  static const std::vector<std::string_view> names{"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Custom"};
  return names;
}

namespace {

constexpr int kSegments = 32;  // around Y; enough for a smooth silhouette at phone size
constexpr int kRings = 16;     // pole to pole

using mesh_building::AddVertex;
using mesh_building::OrientOutward;

// Corners must go round the rim in order, since the split runs along the diagonal from a to c.
void AddQuadIndices(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

MeshData MakeBox() {
  MeshData m;
  const std::array<glm::vec3, 6> normals{glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                         glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)};
  // Each face gets its own four vertices, 24 in all, because a corner shared between faces could
  // hold only one normal.
  for (const glm::vec3& n : normals) {
    // u must not be parallel to n or the cross product would be zero, hence X for the two Y faces.
    // For n = +X, u is +Y and v is +Z; u x v gives n back, so the corner order below winds
    // outwards.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);
    const uint32_t first = AddVertex(m, 0.5f * (n - u - v), n, {0, 1});
    AddVertex(m, 0.5f * (n + u - v), n, {1, 1});
    AddVertex(m, 0.5f * (n + u + v), n, {1, 0});
    AddVertex(m, 0.5f * (n - u + v), n, {0, 0});
    AddQuadIndices(m, first, first + 1, first + 2, first + 3);
  }
  return m;
}

// A latitude-longitude sphere of radius 0.5; the upper half is lifted and the
// lower half dropped by `halfStretch`, which turns it into a capsule.
MeshData MakeRoundedBody(float halfStretch) {
  MeshData m;
  const float r = 0.5f;
  // One extra ring at the equator when stretched, so the two halves separate.
  std::vector<std::pair<float, float>> rings;  // polar angle, y offset
  for (int i = 0; i <= kRings; ++i) {
    const float theta = glm::pi<float>() * static_cast<float>(i) / kRings;
    if (halfStretch > 0.0f && i == kRings / 2) {
      // Both rings have level normals, so the band between them is the capsule's straight wall:
      // from y = 0.5 to -0.5 for a stretch of 0.5.
      rings.push_back({theta, halfStretch});
      rings.push_back({theta, -halfStretch});
    } else {
      rings.push_back({theta, i < kRings / 2 ? halfStretch : -halfStretch});
    }
  }
  const float totalHeight = 2.0f * (r + halfStretch);
  for (size_t i = 0; i < rings.size(); ++i) {
    const auto [theta, offset] = rings[i];
    // The extra column repeats the first one's position with u = 1. Without it the last segment
    // would run from u = 31/32 back to 0 and squeeze the whole texture in backwards.
    for (int j = 0; j <= kSegments; ++j) {
      const float phi = glm::two_pi<float>() * static_cast<float>(j) / kSegments;
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      const glm::vec3 p = n * r + glm::vec3(0, offset, 0);
      // v follows height, not angle: on the capsule y = 1 gives 0, y = 0.5 gives 0.25 and y = -1
      // gives 1.
      AddVertex(m, p, n, {static_cast<float>(j) / kSegments, (r + halfStretch - p.y) / totalHeight});
    }
  }
  const uint32_t stride = kSegments + 1;
  for (uint32_t i = 0; i + 1 < rings.size(); ++i) {
    for (uint32_t j = 0; j < kSegments; ++j) {
      // a and b lie on ring i, with d and c on the ring below. In the top band a and b meet at the
      // pole, so only a, c, d has area; in the bottom band c and d meet, leaving a, b, c.
      const uint32_t a = i * stride + j, b = a + 1, c = a + stride + 1, d = a + stride;
      // Skip the degenerate triangles at the poles.
      if (i != 0) m.indices.insert(m.indices.end(), {a, b, c});
      if (i + 2 != rings.size()) m.indices.insert(m.indices.end(), {a, c, d});
    }
  }
  OrientOutward(m);
  return m;
}

MeshData MakeCylinder() {
  MeshData m;
  // h is half the height: the wall runs from y = 1 to y = -1.
  const float r = 0.5f, h = 1.0f;
  const uint32_t stride = kSegments + 1;
  for (int side = 0; side < 2; ++side) {
    for (int j = 0; j <= kSegments; ++j) {
      const float phi = glm::two_pi<float>() * static_cast<float>(j) / kSegments;
      const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
      AddVertex(m, n * r + glm::vec3(0, side == 0 ? h : -h, 0), n,
                {static_cast<float>(j) / kSegments, side == 0 ? 0.0f : 1.0f});
    }
  }
  // The top ring is vertices 0 to 32 and the bottom ring 33 to 65, so adding `stride` steps
  // straight down the wall.
  for (uint32_t j = 0; j < kSegments; ++j) AddQuadIndices(m, j, j + 1, j + 1 + stride, j + stride);
  // The caps need their own rim vertices, as their normals point along Y while the wall's point
  // sideways; sharing them would shade the edge as if it were round.
  for (float y : {h, -h}) {
    const glm::vec3 n(0, y > 0 ? 1.0f : -1.0f, 0);
    const uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j <= kSegments; ++j) {
      const float phi = glm::two_pi<float>() * static_cast<float>(j) / kSegments;
      const glm::vec2 c(std::cos(phi), std::sin(phi));
      AddVertex(m, {c.x * r, y, c.y * r}, n, 0.5f + 0.5f * c);
    }
    // The rim starts at centre + 1, and the last triangle ends on centre + 33, the repeated first
    // point. This order faces down for both caps, so OrientOutward turns the top one over.
    for (uint32_t j = 0; j < kSegments; ++j) m.indices.insert(m.indices.end(), {centre, centre + 1 + j, centre + 2 + j});
  }
  OrientOutward(m);
  return m;
}

MeshData MakePlane() {
  MeshData m;
  const glm::vec3 n(0, 1, 0);
  // u along +X and v along +Z, as PlaneCollider reads them, so a mark
  // painted at a ray's texture coordinate shows where the ray hit.
  AddVertex(m, {-5, 0, -5}, n, {0, 0});
  AddVertex(m, {5, 0, -5}, n, {1, 0});
  AddVertex(m, {5, 0, 5}, n, {1, 1});
  AddVertex(m, {-5, 0, 5}, n, {0, 1});
  AddQuadIndices(m, 0, 1, 2, 3);
  // In the order listed, (10, 0, 0) x (10, 0, 10) points to -Y, against the normal, so both
  // triangles are swapped here to face up.
  OrientOutward(m);
  return m;
}

MeshData MakeQuad() {
  MeshData m;
  const glm::vec3 n(0, 0, -1);
  // Seen from -Z (a camera looking along +Z), +X is on the right.
  AddVertex(m, {-0.5f, -0.5f, 0}, n, {0, 1});
  AddVertex(m, {0.5f, -0.5f, 0}, n, {1, 1});
  AddVertex(m, {0.5f, 0.5f, 0}, n, {1, 0});
  AddVertex(m, {-0.5f, 0.5f, 0}, n, {0, 0});
  AddQuadIndices(m, 0, 1, 2, 3);
  OrientOutward(m);
  return m;
}

}  // namespace

void MeshData::RecomputeBounds() const {
  // Starting from the opposite extremes lets the first point set both bounds. An empty mesh gets a
  // zero box instead of an inside-out one.
  boundsMin_ = glm::vec3(positions.empty() ? 0.0f : std::numeric_limits<float>::max());
  boundsMax_ = glm::vec3(positions.empty() ? 0.0f : std::numeric_limits<float>::lowest());
  for (const glm::vec3& p : positions) {
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
  }
  boundsKnown_ = true;
}

glm::vec3 MeshData::BoundsMin() const {
  if (!boundsKnown_) RecomputeBounds();
  return boundsMin_;
}

glm::vec3 MeshData::BoundsMax() const {
  if (!boundsKnown_) RecomputeBounds();
  return boundsMax_;
}

const MeshData& MeshData::Primitive(PrimitiveMesh kind) {
  // The order must match PrimitiveMesh, whose value is the index. A stretch of 0 makes the sphere
  // and 0.5 the capsule of height 2.
  static const std::array<MeshData, 6> meshes{MakeBox(), MakeRoundedBody(0.0f), MakeRoundedBody(0.5f), MakeCylinder(),
                                              MakePlane(), MakeQuad()};
  const auto index = static_cast<size_t>(kind);
  assert(index < meshes.size() && "Custom meshes come from MeshRenderer::SetCustomMesh");
  // Custom has index 6, one past the end; with asserts compiled out it yields the box.
  return meshes[index < meshes.size() ? index : 0];
}

}  // namespace engine
