#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "engine/EngineComponents.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/SpringJoint.h"

namespace physics_test {
namespace {

TEST(PhysicsContent, EveryComponentIsRegisteredByName) {
  RegisterPhysicsComponents();
  for (const char* name : {"RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider", "PlaneCollider",
                           "SpringJoint", "FixedJoint", "RagdollJoint"}) {
    SCOPED_TRACE(name);
    auto component = TypeRegistry::Global().Create(name);
    ASSERT_TRUE(component);
    // The name used for registration and the one the component reports must agree, or a lookup by
    // TypeName would not lead back to the same type.
    EXPECT_EQ(component->TypeName(), name);
  }
}

TEST(PhysicsContent, TemplateFieldsReachTheWorld) {
  RegisterPhysicsComponents();
  TestWorld w;
  Assets assets(RAGNAP_SOURCE_DIR "/content");
  TemplateAsset asset;
  asset.path = "physics-test.json";
  // Pin refers to Part before Part appears in the template, so the reference can only be resolved
  // once both objects exist. The break force is a string because JSON has no number for infinity.
  // The constraints value 126 has six bits set and is compared with FreezeAll below.
  asset.root = nlohmann::json::parse(R"({
    "name": "Level",
    "children": [
      { "name": "Pin", "position": [0, 5, 0],
        "components": [
          { "type": "RigidBody", "isKinematic": true, "useGravity": false, "constraints": 126 },
          { "type": "FixedJoint", "connectedBody": { "ref": "Part" }, "breakForce": "Infinity" } ] },
      { "name": "Part", "position": [0, 4, 0],
        "components": [
          { "type": "RigidBody", "mass": 3, "drag": 0.5, "angularDrag": 2 },
          { "type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 1, "center": [0, 0.1, 0] } ] },
      { "name": "Zone", "position": [0, 0, 0],
        "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] } ] } ] })");
  BuildReport report;
  SceneObject& level = Instantiate(w.scene, assets, asset, nullptr, &report);
  EXPECT_TRUE(report.Ok()) << (report.errors.empty() ? "" : report.errors[0]);

  SceneObject* pin = w.scene.Find("Level/Pin");
  SceneObject* part = w.scene.Find("Level/Part");
  // Stops the test here if a path was not found, since both pointers are dereferenced next.
  ASSERT_TRUE(pin && part);
  const RigidBody& pinBody = *pin->GetComponent<RigidBody>();
  EXPECT_TRUE(pinBody.IsKinematic());
  EXPECT_FALSE(pinBody.UseGravity());
  EXPECT_EQ(pinBody.Constraints(), RigidBodyConstraints::FreezeAll);
  const FixedJoint& joint = *pin->GetComponent<FixedJoint>();
  EXPECT_TRUE(std::isinf(joint.BreakForce()));
  EXPECT_EQ(joint.ConnectedBody(), part->GetComponent<RigidBody>());
  const RigidBody& partBody = *part->GetComponent<RigidBody>();
  EXPECT_EQ(partBody.Mass(), 3.0f);
  EXPECT_EQ(partBody.Drag(), 0.5f);
  EXPECT_EQ(partBody.AngularDrag(), 2.0f);

  // The part hangs from the pin, held where it was.
  w.StepSeconds(1.0f);
  // Without the joint the part would fall about 4 units in this second, even with its drag of 0.5.
  EXPECT_NEAR(part->GetTransform().Position().y, 4.0f, 0.01f);
  // The capsule (1 high, centred 0.1 up) is where the content put it.
  RaycastHit hit;
  // The capsule spans y from 3.6 to 4.6, so a ray at height 4 meets its straight side. With radius
  // 0.2 that is at z = 0.2, 4.8 from the start at z = 5.
  ASSERT_TRUE(w.physics.Raycast({{0, 4, 5}, {0, 0, -1}}, 100, kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 4.8f, 1e-3f);
  // The top is at 4 + 0.1 + 0.5 = 4.6, which is 5.4 below the ray's start: a reach of 6 finds it,
  // while 5.3 ends 0.1 short. The pin at height 5 has no collider to stop the ray, and the zone's
  // top at 1 is out of reach.
  ASSERT_TRUE(w.physics.Raycast({{0, 10, 0}, {0, -1, 0}}, 6.0f, kAllLayers, hit));
  EXPECT_NEAR(hit.point.y, 4.6f, 1e-3f);
  EXPECT_FALSE(w.physics.Raycast({{0, 10, 0}, {0, -1, 0}}, 5.3f, kAllLayers, hit));
  EXPECT_EQ(&level, w.scene.Find("Level"));
}

TEST(PhysicsContent, ValuesThePhysicsCannotHoldAreNamedAndTheCopyIsRefusedUnwoken) {
  RegisterPhysicsComponents();
  struct Case {
    const char* name;
    const char* object;  // the body's object, under "Level"
    std::string says;    // the error, after "bad.json: "
  };
  const std::string box = R"("components": [ { "type": "RigidBody" }, { "type": "BoxCollider" } ])";
  const auto level = [&](const std::string& child) {
    return R"({ "name": "Level", "children": [ )" + child + " ] }";
  };
  const std::vector<std::pair<Case, std::string>> cases = {
      {{"a position infinite as a float", "Box", "Level/Box: position: each must be within +-100000, got [1e+39,0,0]"},
       level(R"({ "name": "Box", "position": [1e39, 0, 0], )" + box + " }")},
      {{"a huge scale", "Box", "Level/Box: scale: each must be within +-10000, got [1e+38,1,1]"},
       level(R"({ "name": "Box", "scale": [1e38, 1, 1], )" + box + " }")},
      {{"a huge box", "Box", "Level/Box: BoxCollider.size: each must be more than 0 and at most 10000, got [1e+38, 1, 1]"},
       level(R"({ "name": "Box", "components": [ { "type": "BoxCollider", "size": [1e38, 1, 1] } ] })")},
      {{"a flat box", "Box", "Level/Box: BoxCollider.size: each must be more than 0 and at most 10000, got [1, 0, 1]"},
       level(R"({ "name": "Box", "components": [ { "type": "BoxCollider", "size": [1, 0, 1] } ] })")},
      {{"a huge sphere", "Ball", "Level/Ball: SphereCollider.radius: must be more than 0 and at most 10000, got 1e+30"},
       level(R"({ "name": "Ball", "components": [ { "type": "SphereCollider", "radius": 1e30 } ] })")},
      {{"a negative capsule", "Rod", "Level/Rod: CapsuleCollider.radius: must be more than 0 and at most 10000, got -0.2"},
       level(R"({ "name": "Rod", "components": [ { "type": "CapsuleCollider", "radius": -0.2 } ] })")},
      {{"a radius infinite as a float", "Ball",
        "Level/Ball: SphereCollider.radius: expected a number a float can hold (or \"Infinity\"), got a number"},
       level(R"({ "name": "Ball", "components": [ { "type": "SphereCollider", "radius": 1e39 } ] })")},
      {{"no mass", "Box", "Level/Box: RigidBody.mass: must be more than 0 and at most 1e+06, got 0"},
       level(R"({ "name": "Box", "components": [ { "type": "RigidBody", "mass": 0 }, { "type": "BoxCollider" } ] })")},
      // A character scaled to nothing, or flat: its bones' world scale is.
      {{"a character scaled to 0", "Character/Bone",
        "Level/Character/Bone: RigidBody.scale: the object's scale in the world (its own times its parents') must be "
        "0.0001 to 10000 on every axis for a body or a collider, got [0, 0, 0]"},
       level(R"({ "name": "Character", "scale": 0, "children": [ { "name": "Bone", )" + box + " } ] }")},
      {{"a flat character", "Character/Bone",
        "Level/Character/Bone: BoxCollider.scale: the object's scale in the world (its own times its parents') must "
        "be 0.0001 to 10000 on every axis for a body or a collider, got [1, 0, 1]"},
       level(R"({ "name": "Character", "scale": [1, 0, 1], "children": [ { "name": "Bone", )" + box + " } ] }")},
  };
  for (const auto& [c, text] : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    Assets assets(RAGNAP_SOURCE_DIR "/content");
    TemplateAsset asset;
    asset.path = "bad.json";
    asset.root = nlohmann::json::parse(text);
    BuildReport report;
    SceneObject& root = Instantiate(w.scene, assets, asset, nullptr, &report);
    EXPECT_NE(std::find(report.errors.begin(), report.errors.end(), "bad.json: " + c.says), report.errors.end())
        << ::testing::PrintToString(report.errors);
    // Position and scale are refused where read (the object keeps its
    // default); the rest where the copy is checked, which refuses it whole.
    const bool readError = c.says.find(": position: ") != std::string::npos ||
                           c.says.find(": scale: ") != std::string::npos ||
                           c.says.find("expected") != std::string::npos;
    if (!readError) {
      EXPECT_TRUE(report.refused);
      EXPECT_TRUE(root.IsDestroyed());
      EXPECT_EQ(report.errors.back(), "bad.json: Level: refused: it holds values the physics cannot run with (above)");
      // Nothing of it woke: no body reached the world, and none ever will.
      w.StepSeconds(0.1f);
      EXPECT_EQ(w.scene.Find("Level"), nullptr);
    } else {
      EXPECT_FALSE(report.refused);
      SceneObject* body = w.scene.Find(std::string("Level/") + c.object);
      ASSERT_NE(body, nullptr);
      w.StepSeconds(0.5f);
      const glm::vec3 p = body->GetTransform().Position();
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "the defaults play on";
    }
  }
}

TEST(PhysicsContent, DefaultsAreTheDocumentedOnes) {
  // The components here are built without a scene object or a world, so their constructors and
  // getters must work unattached.
  RigidBody body;
  EXPECT_EQ(body.Mass(), 1.0f);
  EXPECT_EQ(body.Drag(), 0.0f);
  EXPECT_EQ(body.AngularDrag(), 0.05f);
  EXPECT_TRUE(body.UseGravity());
  EXPECT_FALSE(body.IsKinematic());
  EXPECT_EQ(body.Constraints(), RigidBodyConstraints::None);
  SpringJoint spring;
  EXPECT_EQ(spring.Spring(), 10.0f);
  EXPECT_EQ(spring.Damper(), 0.2f);
  EXPECT_EQ(spring.MaxDistance(), 0.0f);
  EXPECT_EQ(spring.Tolerance(), 0.025f);
  // With infinite limits a joint holds under any finite pull until a smaller break force is set.
  EXPECT_TRUE(std::isinf(spring.BreakForce()));
  EXPECT_TRUE(std::isinf(spring.BreakTorque()));
  EXPECT_TRUE(spring.AutoConfigureConnectedAnchor());
  EXPECT_FALSE(spring.EnableCollision());
  RagdollJoint ragdoll;
  EXPECT_EQ(ragdoll.Axis(), glm::vec3(1, 0, 0));
  EXPECT_EQ(ragdoll.SwingAxis(), glm::vec3(0, 1, 0));
  EXPECT_EQ(ragdoll.LowTwistLimit(), -20.0f);
  EXPECT_EQ(ragdoll.HighTwistLimit(), 70.0f);
  EXPECT_EQ(ragdoll.Swing1Limit(), 40.0f);
  CapsuleCollider capsule;
  EXPECT_EQ(capsule.Radius(), 0.5f);
  EXPECT_EQ(capsule.Height(), 2.0f);
  // Direction 1 is the y axis, as in the template above. Height includes the round ends, so the
  // default of 2 with radius 0.5 leaves a straight part of 1.
  EXPECT_EQ(capsule.Direction(), 1);
  EXPECT_EQ(BoxCollider().Size(), glm::vec3(1));
  EXPECT_EQ(SphereCollider().Radius(), 0.5f);
}

}  // namespace
}  // namespace physics_test
