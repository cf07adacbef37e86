#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "TestWorld.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/SpringJoint.h"

namespace physics_test {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// A frozen kinematic body at `position`, as the character's pins are made.
SceneObject& AddPin(TestWorld& w, glm::vec3 position) {
  SceneObject& pin = w.scene.CreateObject("Joint Object");
  pin.GetTransform().SetPosition(position);
  auto& body = pin.AddComponent<RigidBody>();
  body.SetKinematic(true);
  body.SetUseGravity(false);
  body.SetConstraints(RigidBodyConstraints::FreezeAll);
  return pin;
}

/// The drag controller's set-up: a kinematic anchor with a spring to the
/// grabbed body, connected at the touched point.
struct Drag {
  SceneObject* anchor;
  SpringJoint* spring;
};

Drag Grab(TestWorld& w, RigidBody& body, glm::vec3 touched) {
  SceneObject& anchor = w.scene.CreateObject("Rigidbody dragger-1");
  anchor.GetTransform().SetPosition(touched);
  anchor.AddComponent<RigidBody>().SetKinematic(true);
  auto& spring = anchor.AddComponent<SpringJoint>();
  spring.SetAnchor({0, 0, 0});
  spring.SetSpring(50);
  spring.SetDamper(5);
  spring.SetMaxDistance(0.2f);
  spring.SetConnectedBody(&body);
  return {&anchor, &spring};
}

TEST(SpringJoints, DragsABodyTowardAMovingAnchorAndLetsGo) {
  for (float mass : {1.0f, 4.0f, 10.0f}) {
    SCOPED_TRACE(mass);
    TestWorld w;
    w.CreateFloor();
    SceneObject& box = w.AddBox("Box", {0, 0.5f, 0}, glm::vec3(0.5f, 1.0f, 0.5f), mass);
    RigidBody& body = *box.GetComponent<RigidBody>();
    body.SetDrag(10);
    body.SetAngularDrag(5);
    w.Step();
    const glm::vec3 touched{0.25f, 0.8f, 0};
    Drag drag = Grab(w, body, touched);
    w.Step();
    // The spring holds the touched point, in the body's own space.
    const glm::vec3 expected = box.GetTransform().InverseTransformPoint(touched);
    EXPECT_NEAR(glm::distance(drag.spring->ConnectedAnchor(), expected), 0.0f, 0.02f);

    // The finger moves 3 units along x and lifts 3 units over two seconds.
    const glm::vec3 target = touched + glm::vec3(3, 3, 0);
    for (int i = 1; i <= 100; ++i) {
      const float t = static_cast<float>(i) / 100.0f;
      drag.anchor->GetTransform().SetPosition(touched + (target - touched) * t);
      w.Step();
      const glm::vec3 p = box.GetTransform().Position();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    // With drag 10 a heavy body creeps to rest (the slow mode of a 10 kg
    // body on spring 50 decays as e^(-t/2 s)).
    w.StepSeconds(10.0f);
    // Hanging still under the anchor, where spring * (gap - 0.2) = m * g.
    const glm::vec3 held = box.GetTransform().TransformPoint(drag.spring->ConnectedAnchor());
    const float sag = 0.2f + mass * 9.81f / 50.0f;
    EXPECT_NEAR(held.x, target.x, 0.05f);
    EXPECT_NEAR(held.y, target.y - sag, 0.05f);
    EXPECT_LT(glm::length(body.Velocity()), 0.1f);
    EXPECT_NEAR(glm::length(drag.spring->CurrentForce()), mass * 9.81f, 0.5f);

    // Let go: connected to nothing, the spring pulls no more and the body drops.
    drag.spring->SetConnectedBody(nullptr);
    body.SetDrag(0);
    body.SetAngularDrag(0.05f);
    EXPECT_EQ(drag.spring->ConnectedBody(), nullptr);
    w.StepSeconds(3.0f);
    // On the floor, standing (0.5) or on its side (0.25).
    EXPECT_GT(box.GetTransform().Position().y, 0.2f);
    EXPECT_LT(box.GetTransform().Position().y, 0.55f);
    EXPECT_NEAR(box.GetTransform().Position().x, target.x, 1.0f);  // may topple
    EXPECT_EQ(glm::length(drag.spring->CurrentForce()), 0.0f);
  }
}

TEST(SpringJoints, HoldALightPropByItsEndWithoutSpinningItUp) {
  // Light props the finger takes off their centre: a bottle by its neck, a
  // meal portion by a corner. The damper's pull at the end of a short lever
  // meets little inertia there; applied once per step it must still settle.
  struct Case {
    const char* name;
    glm::vec3 size;  // a box, or a capsule of radius x and height y along y when z is 0
    float mass;
    glm::vec3 touched;  // from the centre
  };
  const Case cases[] = {
      {"bottle by its neck", {0.07f, 0.4f, 0.0f}, 0.1f, {0.0f, 0.19f, 0.05f}},
      {"meal portion by a corner", {0.07f, 0.04f, 0.07f}, 0.05f, {0.035f, 0.02f, 0.035f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.CreateFloor();
    SceneObject& prop = w.scene.CreateObject("Prop");
    // Lying on the floor, its long side along x.
    prop.GetTransform().SetPosition({0, c.size.z > 0 ? c.size.y / 2 : c.size.x, 0});
    if (c.size.z == 0) prop.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    RigidBody& body = prop.AddComponent<RigidBody>();
    body.SetMass(c.mass);
    if (c.size.z > 0) {
      prop.AddComponent<BoxCollider>().SetSize(c.size);
    } else {
      auto& capsule = prop.AddComponent<CapsuleCollider>();
      capsule.SetRadius(c.size.x);
      capsule.SetHeight(c.size.y);
    }
    w.Step(10);
    // Held as the drag controller holds: drag 10 and the finger 0.6 above.
    body.SetDrag(10);
    body.SetAngularDrag(10);
    const glm::vec3 touched = prop.GetTransform().TransformPoint(c.touched);
    Drag drag = Grab(w, body, touched);
    float fastest = 0.0f, strongest = 0.0f;
    for (int i = 1; i <= 150; ++i) {
      drag.anchor->GetTransform().SetPosition(touched + glm::vec3(0.003f * static_cast<float>(i), 0.6f, 0.0f));
      w.Step();
      fastest = std::max(fastest, glm::length(body.Velocity()));
      strongest = std::max(strongest, glm::length(drag.spring->CurrentForce()));
    }
    // The first pull (spring 50 over 0.4 of stretch: 20 N) is the strongest,
    // and the spring's stored energy bounds the speed: 0.4 * sqrt(50 / m).
    EXPECT_LT(strongest, 25.0f);
    EXPECT_LT(fastest, 1.25f * 0.4f * std::sqrt(50.0f / c.mass));
    EXPECT_LT(glm::length(body.AngularVelocity()), 1.0f);
    // Hanging under the finger.
    EXPECT_NEAR(glm::distance(prop.GetTransform().TransformPoint(drag.spring->ConnectedAnchor()),
                              drag.anchor->GetTransform().Position()),
                0.2f + c.mass * 9.81f / 50.0f, 0.05f);
  }
}

TEST(SpringJoints, ConnectedAnchorIsTheTouchedPointEvenIfTheAnchorMovesBeforeTheStep) {
  TestWorld w;
  w.CreateFloor();
  SceneObject& box = w.AddBox("Box", {0, 0.5f, 0});
  RigidBody& body = *box.GetComponent<RigidBody>();
  w.Step();
  const glm::vec3 touched{0.5f, 1.0f, 0.0f};
  const glm::vec3 expected = box.GetTransform().InverseTransformPoint(touched);
  Drag drag = Grab(w, body, touched);
  // The drag controller lifts its anchor in the same frame as the press.
  drag.anchor->GetTransform().SetPosition(touched + glm::vec3(0, 0.6f, 0));
  EXPECT_EQ(drag.spring->ConnectedAnchor(), expected) << "configured by the connect call itself";
  w.Step();
  EXPECT_EQ(drag.spring->ConnectedAnchor(), expected) << "not again at the step";
}

TEST(SpringJoints, BreaksWhenThePullExceedsItsBreakForce) {
  struct Case {
    float breakForce;
    bool breaks;
  };
  for (const Case& c : {Case{kInfinity, false}, Case{1000.0f, false}, Case{5.0f, true}}) {
    SCOPED_TRACE(c.breakForce);
    TestWorld w;
    SceneObject& pin = AddPin(w, {0, 5, 0});
    SceneObject& part = w.AddBox("Part", {0, 5, 0}, glm::vec3(0.3f), 2.0f);
    auto& spring = pin.AddComponent<SpringJoint>();
    spring.SetConnectedBody(part.GetComponent<RigidBody>());
    spring.SetBreakForce(c.breakForce);
    spring.SetSpring(100);
    spring.SetDamper(20);
    w.StepSeconds(2.0f);
    EXPECT_EQ(pin.GetComponent<SpringJoint>() == nullptr, c.breaks);
    if (c.breaks) {
      EXPECT_LT(part.GetTransform().Position().y, 0.0f);
    } else {
      // Hangs where spring * stretch = m * g: 0.196 units below the pin.
      EXPECT_NEAR(part.GetTransform().Position().y, 5.0f - 2.0f * 9.81f / 100.0f, 0.01f);
    }
  }
}

// A far stretch pulls no harder than the spring's MaxForce; without one it
// pulls spring * stretch. A box left 2 m behind its pin, spring 100, no gravity.
TEST(SpringJoints, PullNoHarderThanTheirMaxForce) {
  struct Case {
    float maxForce;
    float pull;
  };
  for (const Case& c : {Case{kInfinity, 200.0f}, Case{60.0f, 60.0f}}) {
    SCOPED_TRACE(c.maxForce);
    TestWorld w;
    SceneObject& pin = AddPin(w, {0, 5, 0});
    SceneObject& part = w.AddBox("Part", {0, 5, 0}, glm::vec3(0.3f), 2.0f);
    part.GetComponent<RigidBody>()->SetUseGravity(false);
    auto& spring = pin.AddComponent<SpringJoint>();
    spring.SetConnectedBody(part.GetComponent<RigidBody>());
    spring.SetSpring(100);
    spring.SetDamper(0);
    spring.SetMaxForce(c.maxForce);
    w.Step();
    // The pin jumps 2 m away, as a drag anchor does under a quick finger.
    pin.GetTransform().SetPosition({0, 7, 0});
    w.Step();
    EXPECT_NEAR(glm::length(spring.CurrentForce()), c.pull, 1.0f);
  }
}

// Stiffness and damping along world up can differ from across: a 2 kg box
// hanging from its anchor, which sweeps 1 m sideways in 0.2 s. The box hangs
// as low as the vertical stiffness lets its weight pull it, and follows
// sideways on the horizontal stiffness, its swing damped; left unset, the
// vertical values are the spring's own.
TEST(SpringJoints, HangByTheirVerticalStiffnessAndFollowByTheHorizontal) {
  struct Case {
    const char* name;
    float verticalSpring, verticalDamper;  // negative: unset
    float sag;                             // metres below the anchor at rest
  };
  constexpr float kMass = 2.0f;
  for (const Case& c : {Case{"unset", -1.0f, -1.0f, 0.03f + kMass * 9.81f / 300.0f},
                        Case{"soft upward", 50.0f, 5.0f, 0.03f + kMass * 9.81f / 50.0f}}) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    SceneObject& box = w.AddBox("Box", {0, 5, 0}, glm::vec3(0.2f), kMass);
    RigidBody& body = *box.GetComponent<RigidBody>();
    body.SetDrag(3);
    body.SetAngularDrag(5);
    Drag drag = Grab(w, body, {0, 5, 0});
    drag.spring->SetSpring(300);
    drag.spring->SetDamper(25);
    drag.spring->SetMaxDistance(0.03f);
    drag.spring->SetVerticalSpring(c.verticalSpring);
    drag.spring->SetVerticalDamper(c.verticalDamper);
    if (c.verticalSpring < 0.0f) {
      EXPECT_FALSE(drag.spring->Anisotropic());
      EXPECT_EQ(drag.spring->VerticalSpring(), 300.0f);
      EXPECT_EQ(drag.spring->VerticalDamper(), 25.0f);
    }
    w.StepSeconds(4.0f);
    auto held = [&] { return box.GetTransform().TransformPoint(drag.spring->ConnectedAnchor()); };
    EXPECT_NEAR(5.0f - held().y, c.sag, 0.03f);

    const int sweep = static_cast<int>(std::lround(0.2f / kStep));
    for (int i = 1; i <= sweep; ++i) {
      drag.anchor->GetTransform().SetPosition({static_cast<float>(i) / sweep, 5, 0});
      w.Step();
    }
    // A second after the anchor stopped the box is under it and its swing
    // across is damped out, hanging on a soft vertical spring or not.
    w.StepSeconds(1.0f);
    EXPECT_LT(glm::length(glm::vec2(held().x - 1.0f, held().z)), 0.02f);
    EXPECT_LT(std::abs(body.Velocity().x), 0.1f);
    w.StepSeconds(4.0f);
    EXPECT_NEAR(5.0f - held().y, c.sag, 0.03f);
    EXPECT_NEAR(held().x, 1.0f, 0.01f);
  }
}

TEST(FixedJoints, HoldUnderALargePullUnlessTheirBreakForceIsSmall) {
  struct Case {
    float breakForce;
    bool breaks;
  };
  for (const Case& c : {Case{kInfinity, false}, Case{50.0f, true}}) {
    SCOPED_TRACE(c.breakForce);
    TestWorld w;
    SceneObject& pin = AddPin(w, {0, 5, 0});
    SceneObject& part = w.AddBox("Part", {0, 4.5f, 0}, glm::vec3(0.3f), 10.0f);
    auto& joint = pin.AddComponent<FixedJoint>();
    joint.SetConnectedBody(part.GetComponent<RigidBody>());
    joint.SetBreakForce(c.breakForce);
    RigidBody& partBody = *part.GetComponent<RigidBody>();
    for (int i = 0; i < 50; ++i) {
      partBody.AddForce({300, -2000, 0});
      w.Step();
    }
    EXPECT_EQ(pin.GetComponent<FixedJoint>() == nullptr, c.breaks);
    const float moved = glm::distance(part.GetTransform().Position(), glm::vec3(0, 4.5f, 0));
    if (c.breaks) {
      EXPECT_GT(moved, 1.0f);
    } else {
      EXPECT_LT(moved, 0.05f);
    }
  }
}

TEST(FixedJoints, ConnectedToNothingHoldsToTheWorld) {
  TestWorld w;
  SceneObject& box = w.AddBox("Box", {1, 3, 0});
  box.AddComponent<FixedJoint>();
  w.StepSeconds(1.0f);
  EXPECT_NEAR(box.GetTransform().Position().y, 3.0f, 0.01f);
  EXPECT_NEAR(box.GetTransform().Position().x, 1.0f, 0.01f);
}

TEST(FixedJoints, WaitForABodyOnTheirOwnObject) {
  TestWorld w;
  SceneObject& holder = w.scene.CreateObject("Holder");
  holder.GetTransform().SetPosition({0, 3, 0});
  holder.AddComponent<FixedJoint>();
  w.Step(5);  // nothing to link yet; must not crash
  auto& body = holder.AddComponent<RigidBody>();
  holder.AddComponent<BoxCollider>();
  w.StepSeconds(1.0f);
  EXPECT_NEAR(holder.GetTransform().Position().y, 3.0f, 0.01f);
  EXPECT_FALSE(body.IsKinematic());
}

TEST(RagdollJoints, KeepTheAnchorsTogetherAndLimitTheSwing) {
  TestWorld w;
  SceneObject& upper = w.AddBox("UpperArm", {0, 5, 0}, {0.2f, 1, 0.2f});
  upper.GetComponent<RigidBody>()->SetKinematic(true);
  SceneObject& lower = w.AddBox("LowerArm", {0, 4, 0}, {0.2f, 1, 0.2f});
  auto& joint = lower.AddComponent<RagdollJoint>();
  joint.SetAnchor({0, 0.5f, 0});
  joint.SetAxis({0, 1, 0});
  joint.SetSwingAxis({1, 0, 0});
  joint.SetSwing1Limit(30);
  joint.SetSwing2Limit(30);
  joint.SetConnectedBody(upper.GetComponent<RigidBody>());
  // Kick the lower arm sideways (about 6 rad/s: it would swing past 30 degrees).
  w.Step();
  lower.GetComponent<RigidBody>()->AddForceAtPosition({2, 0, 0}, {0, 3.5f, 0}, ForceMode::Impulse);
  float widest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    w.Step();
    const glm::vec3 elbow = lower.GetTransform().TransformPoint({0, 0.5f, 0});
    EXPECT_LT(glm::distance(elbow, glm::vec3(0, 4.5f, 0)), 0.05f);
    const glm::vec3 down = lower.GetTransform().TransformDirection({0, -1, 0});
    widest = std::max(widest, std::acos(std::clamp(-down.y, -1.0f, 1.0f)) * 57.2958f);
  }
  EXPECT_GT(widest, 15.0f);  // it did swing
  EXPECT_LT(widest, 38.0f);  // but not past the 30 degree limit (plus a little give)
}

// A hard hit opens even an unbreakable joint under ten solver iterations;
// the step ends with every such joint back within 4 cm, the bodies placed
// outward from what holds the chain (a kinematic body, or a pin to the
// world), while a breakable joint is left to give until it breaks.
TEST(Joints, AHardHitLeavesUnbreakableJointsWithinFourCentimetres) {
  struct Case {
    const char* name;
    bool cuffed;  // the chain's far end pinned to the world, its root free
    float breakForce;
  };
  const Case cases[] = {{"hung from a kinematic body", false, kInfinity},
                        {"cuffed at the far end", true, kInfinity},
                        {"breakable", false, 1e6f}};
  auto gap = [](Joint& joint) {
    const RigidBody* other = joint.ConnectedBody();
    const glm::vec3 own = joint.GetTransform().TransformPoint(joint.Anchor());
    const glm::vec3 connected =
        other ? other->GetTransform().TransformPoint(joint.ConnectedAnchor()) : joint.ConnectedAnchor();
    return glm::distance(own, connected);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    SceneObject& root = w.AddBox("Root", {0, 5, 0}, {0.3f, 0.3f, 0.3f}, 10.0f);
    if (!c.cuffed) root.GetComponent<RigidBody>()->SetKinematic(true);
    std::vector<Joint*> joints;
    SceneObject* parent = &root;
    for (int i = 1; i <= 3; ++i) {
      SceneObject& link = w.AddBox("Link", {0, 5 - 0.5f * i, 0}, {0.1f, 0.5f, 0.1f}, 1.0f);
      auto& joint = link.AddComponent<RagdollJoint>();
      joint.SetAnchor({0, 0.25f, 0});
      joint.SetConnectedBody(parent->GetComponent<RigidBody>());
      joint.SetBreakForce(c.breakForce);
      joints.push_back(&joint);
      parent = &link;
    }
    if (c.cuffed) {
      auto& cuff = parent->AddComponent<FixedJoint>();
      cuff.SetBreakForce(c.breakForce);
      joints.push_back(&cuff);
    }
    w.Step();
    RigidBody& hit = *(c.cuffed ? root : *parent).GetComponent<RigidBody>();
    hit.AddForce({400, 150, 0}, ForceMode::Impulse);
    float widest = 0.0f;
    for (int i = 0; i < 30; ++i) {
      w.Step();
      for (Joint* joint : joints) widest = std::max(widest, gap(*joint));
    }
    if (std::isfinite(c.breakForce)) {
      EXPECT_GT(widest, 0.1f) << "the hit was not a hard one";
    } else {
      EXPECT_LE(widest, 0.0401f);
    }
  }
}

}  // namespace
}  // namespace physics_test
