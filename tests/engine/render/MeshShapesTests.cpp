#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/render/MeshBuilding.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ShapeMesh.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

float Area(const MeshData& m) {
  float area = 0.0f;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    area += 0.5f * glm::length(glm::cross(b - a, c - a));
  }
  return area;
}

/// Every face of a convex shape centred on the origin points away from it,
/// and every normal is a unit vector agreeing with its face.
void ExpectConvexAndOutward(const MeshData& m, const char* what) {
  ASSERT_FALSE(m.indices.empty()) << what;
  ASSERT_EQ(m.positions.size(), m.normals.size()) << what;
  int inward = 0, badNormals = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    const glm::vec3 face = glm::cross(b - a, c - a);
    if (glm::dot(face, (a + b + c) / 3.0f) <= 0.0f) ++inward;
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 n = m.normals[m.indices[i + k]];
      if (std::abs(glm::length(n) - 1.0f) > 1e-3f || glm::dot(n, face) < 0.0f) ++badNormals;
    }
  }
  EXPECT_EQ(inward, 0) << what;
  EXPECT_EQ(badNormals, 0) << what;
}

TEST(MeshShapes, RoundedBoxHasItsSizeRoundedEdgesAndOutwardFaces) {
  struct Case {
    glm::vec3 size;
    float radius;
  };
  for (const Case c : {Case{{1, 1, 1}, 0.0f}, Case{{1.3f, 0.12f, 2.1f}, 0.04f}, Case{{0.7f, 0.14f, 0.4f}, 0.5f}}) {
    const MeshData m = MeshShapes::RoundedBox(c.size, c.radius, 4);
    const std::string what = "box " + std::to_string(c.size.x) + " r " + std::to_string(c.radius);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m.BoundsMax()[k], c.size[k] * 0.5f, 1e-4f) << what;
      EXPECT_NEAR(m.BoundsMin()[k], -c.size[k] * 0.5f, 1e-4f) << what;
    }
    ExpectConvexAndOutward(m, what.c_str());
    // Rounding takes area off a box: exactly none for radius 0.
    const glm::vec3 s = c.size;
    const float boxArea = 2.0f * (s.x * s.y + s.y * s.z + s.z * s.x);
    if (c.radius == 0.0f) {
      EXPECT_NEAR(Area(m), boxArea, 1e-3f) << what;
    } else {
      EXPECT_LT(Area(m), boxArea) << what;
    }
  }
  // No corner of a rounded box reaches the box's corner.
  const MeshData rounded = MeshShapes::RoundedBox({1, 1, 1}, 0.2f, 4);
  for (const glm::vec3& p : rounded.positions) EXPECT_LT(glm::length(p), std::sqrt(3.0f) * 0.5f - 0.05f);
}

TEST(MeshShapes, CylinderLatheAndTorusHaveTheirSizesAndOutwardFaces) {
  const MeshData cylinder = MeshShapes::RoundedCylinder(0.8f, 0.5f, 0.05f, 32, 4);
  EXPECT_NEAR(cylinder.BoundsMax().x, 0.4f, 1e-3f);
  EXPECT_NEAR(cylinder.BoundsMax().y, 0.25f, 1e-4f);
  EXPECT_NEAR(cylinder.BoundsMin().y, -0.25f, 1e-4f);
  ExpectConvexAndOutward(cylinder, "rounded cylinder");
  ExpectConvexAndOutward(MeshShapes::RoundedCylinder(1.0f, 2.0f, 0.0f, 24, 1), "sharp cylinder");

  // A cone with a crease at its rim: base and side keep their own normals.
  const MeshData cone = MeshShapes::Lathe({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}, 24);
  ExpectConvexAndOutward(cone, "cone");
  int down = 0;
  for (const glm::vec3& n : cone.normals) down += n.y < -0.999f;
  EXPECT_GE(down, 2 * 25) << "the base is flat";
  EXPECT_TRUE(MeshShapes::Lathe({{0.3f, 0.0f}}, 24).indices.empty()) << "one point is no shape";

  const MeshData torus = MeshShapes::Torus(1.0f, 0.2f, 32, 12);
  EXPECT_NEAR(torus.BoundsMax().x, 0.6f, 1e-3f);
  EXPECT_NEAR(torus.BoundsMax().y, 0.1f, 1e-3f);
  const float expected = 4.0f * glm::pi<float>() * glm::pi<float>() * 0.5f * 0.1f;  // 4 pi^2 R r
  EXPECT_NEAR(Area(torus), expected, expected * 0.03f);
  for (size_t i = 0; i < torus.positions.size(); ++i) {
    // Each normal points from the tube's centre line out through its vertex.
    const glm::vec3 p = torus.positions[i];
    const glm::vec3 centre = glm::normalize(glm::vec3(p.x, 0.0f, p.z)) * 0.5f;
    EXPECT_GT(glm::dot(torus.normals[i], p - centre), 0.09f);
  }
}

// The builders' clean-up of empty faces must not depend on how the CPU
// rounds: (0.3, 0.6, 2.1) is three times (0.1, 0.2, 0.7) only up to float
// rounding, so that face's cross product is about 3e-8 rather than 0, as a
// pole face's is on arm64, where multiply-adds are fused.
TEST(MeshBuilding, FacesWithoutAreaAreDroppedWhateverTheRounding) {
  MeshData m;
  for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0.1f, 0.2f, 0.7f), glm::vec3(0.3f, 0.6f, 2.1f),
                            glm::vec3(1e-3f, 0, 0), glm::vec3(0, 1e-3f, 0)}) {
    mesh_building::AddVertex(m, p, {0, 0, 1}, {0, 0});
  }
  m.indices = {0, 1, 2,  // on a line, up to rounding
               0, 1, 1,  // two corners at one point
               0, 3, 4};  // small, but a real face
  mesh_building::DropDegenerate(m);
  EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 3, 4}));
}

TEST(ShapeMesh, GivesItsRendererTheShapeAndSharesIdenticalOnes) {
  Scene scene;
  auto make = [&](glm::vec3 size) -> MeshRenderer& {
    SceneObject& o = scene.CreateObject("Pillow");
    MeshRenderer& renderer = o.AddComponent<MeshRenderer>();
    ShapeMesh& shape = o.AddComponent<ShapeMesh>();
    shape.size = size;
    shape.radius = 0.05f;
    shape.Awake();
    return renderer;
  };
  MeshRenderer& a = make({0.7f, 0.14f, 0.4f});
  MeshRenderer& b = make({0.7f, 0.14f, 0.4f});
  MeshRenderer& c = make({0.8f, 0.14f, 0.4f});
  EXPECT_EQ(a.mesh, PrimitiveMesh::Custom);
  EXPECT_NEAR(a.Mesh().BoundsMax().x, 0.35f, 1e-4f);
  EXPECT_EQ(&a.Mesh(), &b.Mesh());
  EXPECT_NE(&a.Mesh(), &c.Mesh());
}

}  // namespace
}  // namespace engine
