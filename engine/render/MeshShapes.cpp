/*
 * Builds indexed triangle meshes for rounded shapes from grids of vertices with computed normals.
 * Each builder adds its vertices row by row, joins neighbouring rows with Quad, and leaves the
 * winding to OrientOutward at the end. RoundedCylinder only works out a profile and hands it to
 * Lathe. Index arithmetic relies on the exact order in which vertices were added, so the vertex
 * and quad loops must change together.
 */
#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/MeshBuilding.h"

namespace engine::MeshShapes {
namespace {

using mesh_building::AddVertex;
using mesh_building::DropDegenerate;
using mesh_building::OrientOutward;

// The corners must go round the rim of the quad in order: it is cut along a-c, and a crossed order
// would give two overlapping triangles.
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) { m.indices.insert(m.indices.end(), {a, b, c, a, c, d}); }

}  // namespace

MeshData RoundedBox(glm::vec3 size, float radius, int segments) {
  MeshData m;
  const glm::vec3 half = glm::max(size * 0.5f, glm::vec3(1e-4f));
  // The rounding cannot exceed the smallest half extent, or the bands from both ends would
  // overlap. Size (2, 1, 1) with radius 0.8 gives r = 0.5. The floor on `half` also keeps the UV
  // division below away from zero.
  const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  segments = std::max(1, segments);
  // Grid lines along one axis: packed into the rounded bands at both ends
  // (one per step of the quarter round), none across the flat middle.
  auto lines = [&](float h) {
    std::vector<float> out;
    for (int k = 0; k <= segments; ++k) {
      const float a = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
      // Equal angles, not equal distances. With h = 1, r = 0.2 and two segments the lines fall at
      // -1, -0.941, -0.8, then 0.8, 0.941, 1. With r = 0 each end's lines coincide, and the empty
      // quads are dropped later.
      out.push_back(-h + r - r * std::cos(a));
    }
    for (int k = segments; k >= 0; --k) {
      const float a = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
      out.push_back(h - r + r * std::cos(a));
    }
    return out;
  };
  const std::array<std::vector<float>, 3> grid{lines(half.x), lines(half.y), lines(half.z)};
  const glm::vec3 inner = half - glm::vec3(r);
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float side : {-1.0f, 1.0f}) {
      // Each of the six faces gets its own vertices, so faces can carry separate UVs. Along a
      // shared edge both faces compute the same position and normal, so the shading shows no seam.
      const uint32_t first = static_cast<uint32_t>(m.positions.size());
      const size_t nu = grid[u].size(), nv = grid[v].size();
      for (size_t i = 0; i < nu; ++i) {
        for (size_t j = 0; j < nv; ++j) {
          glm::vec3 p(0.0f);
          p[axis] = side * half[axis];
          p[u] = grid[u][i];
          p[v] = grid[v][j];
          // The nearest point of the inner box, which is the full box shrunk by r. The direction
          // from there to p is the normal, and r along it is the rounded surface. With half = 1
          // and r = 0.2, p = (1, 0.941, 0) has core (0.8, 0.8, 0) and lands at about (0.963,
          // 0.915, 0). On the flat middle only the face axis differs, so p stays where it is.
          const glm::vec3 core = glm::clamp(p, -inner, inner);
          glm::vec3 n = p - core;
          const float length = glm::length(n);
          n = length > 1e-6f ? n / length : glm::vec3(0.0f);
          // Without rounding p lies on the inner box itself and has no offset to normalise, so the
          // face direction is the normal.
          if (length <= 1e-6f) n[axis] = side;
          const glm::vec3 surface = r > 0.0f ? core + n * r : p;
          // UVs come from the flat grid position before rounding, so they run from 0 to 1 over
          // each face and are slightly squeezed on the curved bands.
          AddVertex(m, surface, n,
                    {(grid[u][i] + half[u]) / (2.0f * half[u]), (grid[v][j] + half[v]) / (2.0f * half[v])});
        }
      }
      for (size_t i = 0; i + 1 < nu; ++i) {
        for (size_t j = 0; j + 1 < nv; ++j) {
          const auto at = [&](size_t a, size_t b) { return first + static_cast<uint32_t>(a * nv + b); };
          Quad(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
      }
    }
  }
  // Degenerate slivers where grid lines meet at a corner add nothing visible.
  DropDegenerate(m);
  OrientOutward(m);
  return m;
}

MeshData Lathe(const std::vector<glm::vec2>& profile, int sides) {
  MeshData m;
  sides = std::max(3, sides);
  // A point given twice splits the profile into runs; each run is smooth and
  // turned on its own, so the two sides of a crease keep their own normals.
  std::vector<std::vector<glm::vec2>> runs(1);
  for (size_t i = 0; i < profile.size(); ++i) {
    // The repeated point ends one run and also starts the next. A sharp cylinder's six points
    // become three runs of two: base, side and top.
    if (i > 0 && glm::distance(profile[i], profile[i - 1]) < 1e-7f) runs.emplace_back();
    runs.back().push_back(profile[i]);
  }
  // Turns the profile's direction a quarter clockwise: going up (0, 1) gives (1, 0), away from the
  // axis, and going outwards (1, 0) gives (0, -1), down. This holds only for a profile listed from
  // bottom to top; the reverse order points the normals inwards.
  auto normalOf = [](glm::vec2 from, glm::vec2 to) {  // outward, in (radius, height)
    const glm::vec2 n(to.y - from.y, -(to.x - from.x));
    const float length = glm::length(n);
    return length > 1e-8f ? n / length : glm::vec2(0.0f);
  };
  // One vertex more than there are sides: the last column repeats the first position with u = 1,
  // so the texture does not run backwards across the seam.
  const uint32_t perRing = static_cast<uint32_t>(sides + 1);
  for (const auto& run : runs) {
    // A point given three times leaves a run of one, and an empty profile a run of none. Neither
    // has a segment to turn, and the v coordinate below divides by size - 1.
    if (run.size() < 2) continue;
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (size_t k = 0; k < run.size(); ++k) {
      glm::vec2 n(0.0f);
      // Sums the unit normals of the segments before and after the point, so both count the same
      // whatever their length. The ends of a run have just one neighbour.
      if (k > 0) n += normalOf(run[k - 1], run[k]);
      if (k + 1 < run.size()) n += normalOf(run[k], run[k + 1]);
      if (glm::length(n) > 1e-8f) n = glm::normalize(n);
      for (int s = 0; s <= sides; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(sides);
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        glm::vec3 normal = dir * n.x + glm::vec3(0.0f, n.y, 0.0f);
        // Two segments that double back on each other cancel out; up stands in, so no zero vector
        // is normalised.
        normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : glm::vec3(0.0f, 1.0f, 0.0f);
        AddVertex(m, dir * run[k].x + glm::vec3(0.0f, run[k].y, 0.0f), normal,
                  {static_cast<float>(s) / static_cast<float>(sides), static_cast<float>(k) / static_cast<float>(run.size() - 1)});
      }
    }
    for (size_t k = 0; k + 1 < run.size(); ++k) {
      for (int s = 0; s < sides; ++s) {
        const uint32_t a = first + static_cast<uint32_t>(k) * perRing + static_cast<uint32_t>(s);
        Quad(m, a, a + 1, a + 1 + perRing, a + perRing);
      }
    }
  }
  // The rings at radius 0 (a pole) make half of their quads' triangles empty.
  DropDegenerate(m);
  OrientOutward(m);
  return m;
}

MeshData RoundedCylinder(float diameter, float height, float radius, int sides, int segments) {
  const float R = std::max(diameter * 0.5f, 1e-4f);
  const float h = std::max(height * 0.5f, 1e-4f);
  // Limited by both the radius and the half height: diameter 1, height 0.2 and radius 0.3 give r =
  // 0.1.
  const float r = std::clamp(radius, 0.0f, std::min(R, h));
  segments = std::max(1, segments);
  std::vector<glm::vec2> profile{{0.0f, -h}};
  for (int k = 0; k <= segments; ++k) {  // bottom rim, from the base round to the side
    const float a = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
    // With R = 0.5, h = 1 and r = 0.1 this arc goes from (0.4, -1) to (0.5, -0.9), and the top one
    // from (0.5, 0.9) to (0.4, 1). The straight side is simply the step between the two arcs.
    profile.push_back({R - r + r * std::sin(a), -h + r - r * std::cos(a)});
  }
  for (int k = 0; k <= segments; ++k) {  // top rim, from the side round to the top
    const float a = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
    profile.push_back({R - r + r * std::cos(a), h - r + r * std::sin(a)});
  }
  profile.push_back({0.0f, h});
  if (r <= 0.0f) {
    // Sharp rims: repeat the corners so the side and the caps keep their own normals.
    profile = {{0.0f, -h}, {R, -h}, {R, -h}, {R, h}, {R, h}, {0.0f, h}};
  }
  return Lathe(profile, sides);
}

MeshData Torus(float ringDiameter, float tubeDiameter, int sides, int tubeSides) {
  MeshData m;
  const float R = std::max(ringDiameter * 0.5f, 1e-4f);
  const float r = std::max(tubeDiameter * 0.5f, 1e-4f);
  sides = std::max(3, sides);
  tubeSides = std::max(3, tubeSides);
  for (int i = 0; i <= sides; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
    const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
    for (int j = 0; j <= tubeSides; ++j) {
      const float b = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(tubeSides);
      // The same unit vector is the normal and the way out from the tube's centre line. With R = 1
      // and r = 0.25, b = 0 gives radius 1.25 and half a turn 0.75.
      const glm::vec3 n = dir * std::cos(b) + glm::vec3(0.0f, std::sin(b), 0.0f);
      AddVertex(m, dir * R + n * r, n,
                {static_cast<float>(i) / static_cast<float>(sides), static_cast<float>(j) / static_cast<float>(tubeSides)});
    }
  }
  // Both loops above include their end value, so the seams round the ring and round the tube have
  // doubled vertices for their UVs.
  const uint32_t per = static_cast<uint32_t>(tubeSides + 1);
  for (int i = 0; i < sides; ++i) {
    for (int j = 0; j < tubeSides; ++j) {
      const uint32_t a = static_cast<uint32_t>(i) * per + static_cast<uint32_t>(j);
      Quad(m, a, a + per, a + per + 1, a + 1);
    }
  }
  OrientOutward(m);
  return m;
}

}  // namespace engine::MeshShapes
