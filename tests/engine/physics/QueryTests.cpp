/*
 * Casts rays and sphere overlaps into small scenes whose geometry gives the expected answer by
 * hand. Each test fills its own TestWorld with colliders, queries PhysicsWorld and compares the
 * reported collider, point, distance or texture coordinate. Most queries follow a scene change
 * with no step between, so new objects, scales and layers must be visible at once; the ball moved
 * through its body at the end is stepped first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/MeshData.h"

namespace physics_test {
namespace {

constexpr int kAllButIgnoreRaycast = ~(1 << kIgnoreRaycastLayer);

TEST(Raycasts, LayerMaskDistanceAndTriggers) {
  struct Case {
    const char* name;
    int layer;
    bool trigger;
    float distance;  // from the ray's origin to the target's near face
    int mask;
    QueryTriggers triggers;
    // Matters only with UseGlobal. The "trigger ignored" and "trigger collides" rows set it
    // opposite to their own argument, to show that the argument wins.
    bool globalHitsTriggers;
    bool hits;
  };
  const Case cases[] = {
      {"plain", 0, false, 10, kAllButIgnoreRaycast, QueryTriggers::UseGlobal, true, true},
      {"ignore-raycast layer skipped", kIgnoreRaycastLayer, false, 10, kAllButIgnoreRaycast, QueryTriggers::UseGlobal, true, false},
      {"ignore-raycast layer asked for", kIgnoreRaycastLayer, false, 10, kAllLayers, QueryTriggers::UseGlobal, true, true},
      {"other layer masked out", 5, false, 10, 1 << 0, QueryTriggers::UseGlobal, true, false},
      {"other layer in the mask", 5, false, 10, 1 << 5, QueryTriggers::UseGlobal, true, true},
      {"within 100 units", 0, false, 99, kAllLayers, QueryTriggers::UseGlobal, true, true},
      {"beyond 100 units", 0, false, 101, kAllLayers, QueryTriggers::UseGlobal, true, false},
      {"trigger, global default hits", 0, true, 10, kAllLayers, QueryTriggers::UseGlobal, true, true},
      {"trigger, global off", 0, true, 10, kAllLayers, QueryTriggers::UseGlobal, false, false},
      {"trigger ignored", 0, true, 10, kAllLayers, QueryTriggers::Ignore, true, false},
      {"trigger collides", 0, true, 10, kAllLayers, QueryTriggers::Collide, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.physics.SetQueriesHitTriggers(c.globalHitsTriggers);
    // The box is 1 unit deep, so its centre lies half a unit past the near face: distance 10 puts
    // the centre at z = 10.5 and the face at z = 10.
    SceneObject& target = w.AddStaticBox("Target", {0, 0, c.distance + 0.5f}, glm::vec3(1), c.trigger);
    target.SetLayer(c.layer);
    RaycastHit hit;
    const bool found = w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100.0f, c.mask, hit, c.triggers);
    EXPECT_EQ(found, c.hits);
    if (found) {
      EXPECT_EQ(hit.collider, target.GetComponent<Collider>());
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
  }
}

TEST(Raycasts, HitDescribesPointNormalBodyAndTextureCoordinate) {
  TestWorld w;
  SceneObject& box = w.AddBox("Box", {0, 0, 0}, glm::vec3(2));
  box.GetTransform().SetLocalScale(glm::vec3(1.5f));  // 3 units wide in the world
  RaycastHit hit;
  // Seen in the same frame as created: the query brings the world up to date.
  ASSERT_TRUE(w.physics.Raycast({{0, 10, 0}, {0, -1, 0}}, 100.0f, kAllLayers, hit));
  // Size 2 times scale 1.5 gives a half height of 1.5, so a ray from y = 10 travels 10 - 1.5 = 8.5
  // to the top face.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(hit.rigidBody, box.GetComponent<RigidBody>());
  EXPECT_EQ(hit.textureCoord, glm::vec2(0.0f));

  SceneObject& snow = w.scene.CreateObject("Snow");
  snow.GetTransform().SetPosition({20, 0, 0});
  // Expected coordinates are 0.5 at the centre and grow with x and z: u = x / 4 + 0.5, v = z / 2 +
  // 0.5. The ray at x = 19, z = 0.5 is at local (-1, 0.5), which gives 0.25 and 0.75.
  snow.AddComponent<PlaneCollider>().SetSize({4, 2});
  struct Case {
    glm::vec3 at;
    glm::vec2 uv;
  };
  for (const Case& c : {Case{{20, 0, 0}, {0.5f, 0.5f}}, Case{{19, 0, 0.5f}, {0.25f, 0.75f}},
                        Case{{21.9f, 0, -0.9f}, {0.975f, 0.05f}}}) {
    ASSERT_TRUE(w.physics.Raycast({c.at + glm::vec3(0, 5, 0), {0, -1, 0}}, 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.collider, snow.GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3f);
  }
}

TEST(Raycasts, PlaneColliderCoordinatesMatchThePlaneMeshs) {
  // A 10 x 10 collider over the built-in plane: a ray at each mesh vertex
  // reads that vertex's texture coordinate, so marks land where rays hit.
  TestWorld w;
  SceneObject& plane = w.scene.CreateObject("Plane");
  plane.AddComponent<PlaneCollider>().SetSize({10, 10});
  const MeshData& mesh = MeshData::Primitive(PrimitiveMesh::Plane);
  RaycastHit hit;
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    // Keeps border rays off the collider's exact edge. A vertex at x = 5 is probed at 4.995, which
    // shifts the coordinate by 0.005 / 10 = 0.0005, inside the 0.001 tolerance.
    const glm::vec3 inside = mesh.positions[i] * 0.999f;
    ASSERT_TRUE(w.physics.Raycast({inside + glm::vec3(0, 5, 0), {0, -1, 0}}, 100.0f, kAllLayers, hit));
    EXPECT_NEAR(hit.textureCoord.x, mesh.uvs[i].x, 1e-3f) << "vertex " << i;
    EXPECT_NEAR(hit.textureCoord.y, mesh.uvs[i].y, 1e-3f) << "vertex " << i;
  }
}

TEST(Raycasts, NearestOfSeveralAndChildColliderOfABody) {
  TestWorld w;
  SceneObject& body = w.scene.CreateObject("Body");
  body.GetTransform().SetPosition({0, 5, 0});
  auto& rb = body.AddComponent<RigidBody>();
  rb.SetKinematic(true);
  // The spheres end up at y = 4 and y = 6. The low one is created first, so a query that returned
  // the first collider made, not the nearest, would fail.
  for (float y : {-1.0f, 1.0f}) {
    SceneObject& part = w.scene.CreateObject(y < 0 ? "Low" : "High", &body.GetTransform());
    part.GetTransform().SetLocalPosition({0, y, 0});
    part.AddComponent<SphereCollider>().SetRadius(0.3f);
  }
  w.AddStaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
  RaycastHit hit;
  ASSERT_TRUE(w.physics.Raycast({{0, 20, 0}, {0, -1, 0}}, 100.0f, kAllLayers, hit));
  EXPECT_EQ(&hit.collider->GetSceneObject(), w.scene.Find("Body/High"));
  // The spheres have no body of their own; the hit must name the one on their parent.
  EXPECT_EQ(hit.rigidBody, &rb);
  EXPECT_NEAR(hit.point.y, 6.3f, 1e-3f);
  // The high part on the ignore-raycast layer: the ray goes on to the low one.
  w.scene.Find("Body/High")->SetLayer(kIgnoreRaycastLayer);
  ASSERT_TRUE(w.physics.Raycast({{0, 20, 0}, {0, -1, 0}}, 100.0f, kAllButIgnoreRaycast, hit));
  EXPECT_EQ(&hit.collider->GetSceneObject(), w.scene.Find("Body/Low"));
}

// The box spans -1 to 1 on each axis, the ball 0.5 to 1.5 along x and the trigger zone -3 to 3.
// Every point in the table is inside the zone, so the trigger argument decides whether it is
// listed.
TEST(Overlaps, RadiusZeroFindsTheCollidersContainingThePoint) {
  TestWorld w;
  SceneObject& box = w.AddStaticBox("Box", {0, 0, 0}, glm::vec3(2));
  SceneObject& ball = w.AddSphere("Ball", {1, 0, 0}, 0.5f);
  ball.GetComponent<RigidBody>()->SetKinematic(true);
  SceneObject& zone = w.AddStaticBox("Zone", {0, 0, 0}, glm::vec3(6), true);
  Collider* boxCollider = box.GetComponent<Collider>();
  Collider* ballCollider = ball.GetComponent<Collider>();
  Collider* zoneCollider = zone.GetComponent<Collider>();
  struct Case {
    const char* name;
    glm::vec3 point;
    float radius;
    QueryTriggers triggers;
    std::vector<Collider*> expected;
  };
  // From (0, 2, 0) the box's top is 1 away and the ball's surface about 1.74, so a radius of 1.5
  // reaches the box alone.
  const std::vector<Case> cases = {
      {"inside the box only", {-0.5f, 0, 0}, 0.0f, QueryTriggers::Ignore, {boxCollider}},
      {"inside box and ball", {0.8f, 0, 0}, 0.0f, QueryTriggers::Ignore, {boxCollider, ballCollider}},
      {"on the box's surface", {0, 1, 0}, 0.0f, QueryTriggers::Ignore, {boxCollider}},
      {"outside both", {0, 2, 0}, 0.0f, QueryTriggers::Ignore, {}},
      {"outside, but the sphere reaches", {0, 2, 0}, 1.5f, QueryTriggers::Ignore, {boxCollider}},
      {"trigger included by default", {0, 2, 0}, 0.0f, QueryTriggers::UseGlobal, {zoneCollider}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Vectors compare in order, so box before ball is part of the expectation.
    EXPECT_EQ(w.physics.OverlapSphere(c.point, c.radius, kAllLayers, c.triggers), c.expected);
  }
  // Moved away: the overlap looks where the ball is now.
  ball.GetComponent<RigidBody>()->MovePosition({5, 0, 0});
  w.Step();
  EXPECT_EQ(w.physics.OverlapSphere({5, 0, 0}, 0.0f, kAllLayers, QueryTriggers::Ignore),
            std::vector<Collider*>{ballCollider});
  // This point lies on the box's face at x = 1, so the box is still reported and only the ball has
  // gone.
  EXPECT_EQ(w.physics.OverlapSphere({1, 0, 0}, 0.0f, kAllLayers, QueryTriggers::Ignore),
            std::vector<Collider*>{boxCollider});
}

}  // namespace
}  // namespace physics_test
