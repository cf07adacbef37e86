/*
 * Checks the maths and the tree structure of Transform: the order in which Euler angles apply and
 * how they read back, conversion between local and world space under turned and scaled parents,
 * reparenting, and child order with path look-up. Most expectations come from tables worked by
 * hand, so the code is measured against independent numbers and not against itself. Results are
 * compared through Near and SameRotation, because float arithmetic meets the exact values only
 * within a tolerance and one rotation can be written as more than one quaternion.
 */
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace {

using engine::EulerToQuat;
using engine::QuatToEuler;
using engine::Scene;
using engine::SceneObject;
using engine::Transform;

// Largest allowed distance between two vectors, over all three components together. Angles read
// back in degrees get a wider limit where they are compared.
constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& got, const glm::vec3& want, float eps = kEps) {
  // A NaN in either vector makes the comparison false, so it is reported as a failure.
  if (glm::length(got - want) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                       << want.x << ", " << want.y << ", " << want.z << ")";
}

/// Same rotation (q and -q are the same rotation).
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations,
  // and the absolute value lets q and -q match. The limit of 1 - 1e-6 therefore accepts rotations
  // up to about 0.16 degrees apart.
  const float dot = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  if (dot >= 1.0f - 1e-6f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ, |dot| = " << dot;
}

// Worked by hand from R = Ry * Rx * Rz (Z applied first, then X, then Y, about
// fixed axes). A right-handed +90 about X takes +Y to +Z and +Z to -Y.
struct EulerCase {
  const char* name;
  // Angles in degrees; rotating `in` by them must give `out`.
  glm::vec3 euler;
  glm::vec3 in;
  glm::vec3 out;
};
// For "x before y", x takes +Y to +Z and then y takes +Z to +X. With y first, +Y would stay where
// it is and x would leave it at +Z, so the row tells the two orders apart.
constexpr EulerCase kEulerCases[] = {
    {"identity keeps forward", {0, 0, 0}, {0, 0, 1}, {0, 0, 1}},
    {"x 90 pitches forward down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {"x 90 takes up to forward", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"y 90 turns forward to right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
    {"y 90 turns right to back", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
    {"z 90 rolls right to up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
    // Orders: each of these gives a different answer in any other order.
    {"x before y", {90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
    {"z before y", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
    {"z before x", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
    {"negative angles", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
};

TEST(TransformEuler, AppliesZThenXThenYAboutFixedAxes) {
  for (const EulerCase& c : kEulerCases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Near(EulerToQuat(c.euler) * c.in, c.out));
  }
}

TEST(TransformEuler, AxesFollowRotation) {
  Scene scene;
  Transform& t = scene.CreateObject("T").GetTransform();
  // T has no parent, so its world angles are also its local ones.
  t.SetEulerAngles({90, 90, 0});
  // Forward +Z: pitched down by x then turned by y (still down).
  EXPECT_TRUE(Near(t.Forward(), {0, -1, 0}));
  // Up goes +Y to +Z by x, then to +X by y. Right is untouched by x, then y turns +X to -Z.
  EXPECT_TRUE(Near(t.Up(), {1, 0, 0}));
  EXPECT_TRUE(Near(t.Right(), {0, 0, -1}));
}

// Read back each angle in [0, 360); `want` where the reading is unique,
// otherwise only the rotation must match.
struct ReadbackCase {
  const char* name;
  glm::vec3 set;
  // When false, `want` is ignored and only the range and the rotation are checked.
  bool unique;
  glm::vec3 want;
};
// An orientation (x, y, z) is also (180 - x, y + 180, z + 180), which is how 120, 0, 0 reads as
// 60, 180, 180. At x = 90 the y and z turns share an axis with opposite sense, so 30 and 10 read
// as y = 20; at x = -90 they add up, giving y = 40, and x itself wraps to 270.
constexpr ReadbackCase kReadbackCases[] = {
    {"local y of -1 reads 359", {0, -1, 0}, true, {0, 359, 0}},
    {"negative x wraps", {-30, 0, 0}, true, {330, 0, 0}},
    {"all negative", {-10, -20, -30}, true, {350, 340, 330}},
    {"over a turn", {0, 370, 0}, true, {0, 10, 0}},
    {"mixed", {10, 20, 30}, true, {10, 20, 30}},
    {"near the pole, accurate", {89.5f, 40, 0}, true, {89.5f, 40, 0}},
    {"zero reads zero, not 359.99", {0, 0, 0}, true, {0, 0, 0}},
    {"x beyond 90 folds over", {120, 0, 0}, true, {60, 180, 180}},
    // At x = 90 only y - z is defined; z reads 0.
    {"gimbal lock puts it all in y", {90, 30, 10}, true, {90, 20, 0}},
    {"gimbal lock below", {-90, 30, 10}, true, {270, 40, 0}},
    {"arbitrary", {-47, 213, -1}, false, {}},
};

TEST(TransformEuler, ReadsBackEachAngleIn0To360) {
  Scene scene;
  // One transform serves all rows: setting the angles replaces the whole rotation, so nothing
  // carries over from the row before.
  Transform& t = scene.CreateObject("T").GetTransform();
  for (const ReadbackCase& c : kReadbackCases) {
    SCOPED_TRACE(c.name);
    t.SetLocalEulerAngles(c.set);
    const glm::vec3 got = t.LocalEulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0.0f);
      // The upper bound is strict. A rounding error such as -1e-6 plus 360 rounds to exactly 360
      // in float, and that must still read as 0.
      EXPECT_LT(got[i], 360.0f);
    }
    EXPECT_TRUE(SameRotation(EulerToQuat(got), EulerToQuat(c.set)));
    if (c.unique) {
      // The tolerance is in degrees and wider than the default, because recovering angles from a
      // float quaternion loses digits, most of all near the poles.
      EXPECT_TRUE(Near(got, c.want, 2e-3f));
    }
  }
}

TEST(TransformEuler, EveryReadingGivesBackTheSameRotation) {
  // A grid over every angle, through the poles (x = ±90) and near them.
  const float xs[] = {-180, -135, -90, -89.9f, -60, -15, 0, 0.01f, 30, 89, 89.99f, 90, 91, 150, 180};
  for (float x : xs) {
    // Steps of 45 are exact in float, so the loop does reach 180. With 15 values of x and 9 each
    // of y and z, 1215 rotations are tried.
    for (float y = -180; y <= 180; y += 45) {
      for (float z = -180; z <= 180; z += 45) {
        const glm::vec3 set(x, y, z);
        // Calls the two conversions directly, with no transform between them. The angles
        // themselves are not compared, since many grid points share a rotation with another
        // triple.
        const glm::vec3 got = QuatToEuler(EulerToQuat(set));
        // Folded into one flag so that a bad point gives a single message naming its angles.
        const bool inRange = got.x >= 0 && got.x < 360 && got.y >= 0 && got.y < 360 && got.z >= 0 && got.z < 360;
        EXPECT_TRUE(inRange) << x << " " << y << " " << z;
        EXPECT_TRUE(SameRotation(EulerToQuat(got), EulerToQuat(set))) << x << " " << y << " " << z;
      }
    }
  }
}

// Both turns are about y, so the angles simply add: 30 - 31 = -1, read as 359. Writing a world
// angle of 90 then has to store 90 - 30 = 60 locally.
TEST(TransformEuler, WorldEulerIncludesParent) {
  Scene scene;
  Transform& parent = scene.CreateObject("P").GetTransform();
  Transform& child = scene.CreateObject("C", &parent).GetTransform();
  parent.SetLocalEulerAngles({0, 30, 0});
  child.SetLocalEulerAngles({0, -31, 0});
  EXPECT_TRUE(Near(child.EulerAngles(), {0, 359, 0}, 2e-3f));
  child.SetEulerAngles({0, 90, 0});
  EXPECT_TRUE(Near(child.LocalEulerAngles(), {0, 60, 0}, 2e-3f));
}

// A child under a parent; world values worked by hand: world = parentPos +
// parentRot * (parentScale * local).
struct WorldCase {
  const char* name;
  glm::vec3 parentPosition;
  glm::vec3 parentEuler;
  glm::vec3 parentScale;
  glm::vec3 local;
  glm::vec3 world;
};
// In "turned and scaled", (1, 0, 0) scales to (2, 0, 0), turns to (0, 0, -2) and moves to (1, 2,
// 1). The last row fixes the order: scaling first gives (0, 3, 0), rolled to (-3, 0, 0), while
// rolling first would give only (-1, 0, 0) before the move.
constexpr WorldCase kWorldCases[] = {
    {"plain parent", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {1, 0, 0}},
    {"moved parent", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
    {"turned and scaled", {1, 2, 3}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {1, 2, 1}},
    {"pitched", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}},
    {"uneven scale then roll", {0, 1, 0}, {0, 0, 90}, {1, 3, 1}, {0, 1, 0}, {-3, 1, 0}},
};

TEST(TransformSpaces, WorldAndLocalAgreeThroughRotatedScaledParents) {
  for (const WorldCase& c : kWorldCases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    Transform& parent = scene.CreateObject("P").GetTransform();
    parent.SetLocalPosition(c.parentPosition);
    parent.SetLocalEulerAngles(c.parentEuler);
    parent.SetLocalScale(c.parentScale);
    Transform& child = scene.CreateObject("C", &parent).GetTransform();
    child.SetLocalPosition(c.local);
    EXPECT_TRUE(Near(child.Position(), c.world));
    // The parent's own point conversion must agree with the position the child reports, and its
    // inverse must lead back.
    EXPECT_TRUE(Near(parent.TransformPoint(c.local), c.world));
    EXPECT_TRUE(Near(parent.InverseTransformPoint(c.world), c.local));
    // Writing the world position back gives the same local one.
    child.SetLocalPosition({9, 9, 9});
    // The local position was just overwritten, so a write that did nothing would be caught by the
    // next check.
    child.SetPosition(c.world);
    EXPECT_TRUE(Near(child.LocalPosition(), c.local));
    // The child's own scale is never set, so the scale it shows in the world is the parent's
    // alone.
    EXPECT_TRUE(Near(child.LossyScale(), c.parentScale));
  }
}

TEST(TransformSpaces, RotationComposesDownTheChain) {
  Scene scene;
  Transform& a = scene.CreateObject("A").GetTransform();
  Transform& b = scene.CreateObject("B", &a).GetTransform();
  Transform& c = scene.CreateObject("C", &b).GetTransform();
  a.SetLocalEulerAngles({0, 90, 0});
  b.SetLocalEulerAngles({90, 0, 0});
  b.SetLocalPosition({0, 0, 1});
  c.SetLocalPosition({0, 0, 1});
  // b sits one forward of a, which faces +X; c one forward of b, which faces down.
  EXPECT_TRUE(Near(b.Position(), {1, 0, 0}));
  // One forward in b is (0, 0, 1); b's pitch makes it (0, -1, 0), which a's turn about y leaves
  // alone, and adding b's position gives (1, -1, 0).
  EXPECT_TRUE(Near(c.Position(), {1, -1, 0}));
  EXPECT_TRUE(SameRotation(c.Rotation(), EulerToQuat({0, 90, 0}) * EulerToQuat({90, 0, 0})));
  // glm takes w first, so this is the identity. To face the world axes under a turned b, c has to
  // store the inverse of b's world rotation, which the product below confirms.
  c.SetRotation(glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(Near(c.Forward(), {0, 0, 1}));
  EXPECT_TRUE(SameRotation(b.Rotation() * c.LocalRotation(), glm::quat(1, 0, 0, 0)));
}

// The child starts at world (1, 0, 0) facing euler (0, 45, 0) under a plain
// parent, then moves under `target`.
struct ReparentCase {
  const char* name;
  // When set, the child gets no parent and the target values play no part in the result.
  bool toRoot;
  glm::vec3 targetPosition;
  glm::vec3 targetEuler;
  glm::vec3 targetScale;
  bool keepWorld;
};
// In the root row the empty braces give zeros, a zero scale included. They are still written to
// the target object, but the child is never put under it.
constexpr ReparentCase kReparentCases[] = {
    {"keep world under moved parent", false, {5, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
    {"keep world under turned scaled parent", false, {0, 2, 0}, {0, 90, 30}, {2, 2, 2}, true},
    {"keep local under turned scaled parent", false, {0, 2, 0}, {0, 90, 30}, {2, 2, 2}, false},
    {"keep local under moved parent", false, {5, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},
    {"keep world to the root", true, {}, {}, {}, true},
};

TEST(TransformReparent, KeepsWorldPoseOrLocalPoseAsAsked) {
  for (const ReparentCase& c : kReparentCases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    Transform& start = scene.CreateObject("Start").GetTransform();
    // The offset and half scale make local and world values differ: world (1, 0, 0) is stored as
    // ((1, 0, 0) - (0, 0, 3)) / 0.5 = (2, 0, -6). With a neutral start, keeping the wrong one of
    // the two could pass.
    start.SetLocalPosition({0, 0, 3});
    start.SetLocalScale(glm::vec3(0.5f));
    Transform& child = scene.CreateObject("Child", &start).GetTransform();
    child.SetPosition({1, 0, 0});
    child.SetEulerAngles({0, 45, 0});
    Transform& target = scene.CreateObject("Target").GetTransform();
    target.SetLocalPosition(c.targetPosition);
    target.SetLocalEulerAngles(c.targetEuler);
    target.SetLocalScale(c.targetScale);

    // Read before the move, since afterwards the old pose can no longer be recovered from the
    // child.
    const glm::vec3 worldBefore = child.Position();
    const glm::quat rotationBefore = child.Rotation();
    const glm::vec3 scaleBefore = child.LossyScale();
    const glm::vec3 localBefore = child.LocalPosition();
    const glm::quat localRotationBefore = child.LocalRotation();

    child.SetParent(c.toRoot ? nullptr : &target, c.keepWorld);
    EXPECT_EQ(child.Parent(), c.toRoot ? nullptr : &target);
    if (c.toRoot) {
      // A child that becomes a root joins the end of the root list.
      EXPECT_EQ(scene.Roots().back(), &child);
    }
    if (c.keepWorld) {
      EXPECT_TRUE(Near(child.Position(), worldBefore));
      EXPECT_TRUE(SameRotation(child.Rotation(), rotationBefore));
      // A world scale of 0.5 under a target scaled by 2 needs a local 0.25. The targets scale
      // evenly on all axes, so turning them adds no skew that a plain scale could not express.
      EXPECT_TRUE(Near(child.LossyScale(), scaleBefore));
    } else {
      EXPECT_TRUE(Near(child.LocalPosition(), localBefore));
      EXPECT_TRUE(SameRotation(child.LocalRotation(), localRotationBefore));
      // With the local pose kept, the world position follows from the new parent: under the target
      // at (5, 0, 0), local (2, 0, -6) lands at (7, 0, -6).
      EXPECT_TRUE(Near(child.Position(), target.TransformPoint(localBefore)));
    }
  }
}

TEST(TransformTree, ChildOrderSiblingIndexAndFind) {
  Scene scene;
  SceneObject& root = scene.CreateObject("Root");
  Transform& r = root.GetTransform();
  Transform& a = scene.CreateObject("A", &r).GetTransform();
  Transform& b = scene.CreateObject("B", &r).GetTransform();
  Transform& c = scene.CreateObject("C", &r).GetTransform();
  Transform& deep = scene.CreateObject("Hand", &b).GetTransform();
  Transform& twin = scene.CreateObject("A", &r).GetTransform();  // same name, later

  // Stops the test before children are fetched by index from a list of the wrong length.
  ASSERT_EQ(r.ChildCount(), 4);
  EXPECT_EQ(r.Child(0), &a);
  EXPECT_EQ(r.Child(2), &c);
  EXPECT_EQ(c.SiblingIndex(), 2);
  EXPECT_EQ(root.GetTransform().SiblingIndex(), 0);  // among the roots

  // Moving under another parent appends last.
  a.SetParent(&b, false);
  EXPECT_EQ(b.ChildCount(), 2);
  EXPECT_EQ(b.Child(1), &a);
  // Taking a out closes the gap, so c moves from 2 to 1; a then returns behind the twin, at 3.
  EXPECT_EQ(c.SiblingIndex(), 1);
  a.SetParent(&r, false);
  EXPECT_EQ(a.SiblingIndex(), 3);
  a.SetSiblingIndex(0);
  EXPECT_EQ(r.Child(0), &a);
  EXPECT_EQ(b.SiblingIndex(), 1);
  // An index past the end is brought down to the last place, here 3, which leaves the order B, C,
  // the twin, a.
  a.SetSiblingIndex(99);
  EXPECT_EQ(a.SiblingIndex(), r.ChildCount() - 1);

  // Paths: first match by name at each level; the root itself for an empty path.
  EXPECT_EQ(r.Find("B/Hand"), &deep);
  EXPECT_EQ(r.Find("A"), &twin);  // twin is before a now
  EXPECT_EQ(r.Find("B/Nope"), nullptr);
  EXPECT_EQ(r.Find("Hand"), nullptr);  // not a direct child
  EXPECT_EQ(scene.Find("Root/B/Hand"), &deep.GetSceneObject());
  EXPECT_EQ(scene.Find("Root"), &root);
  // A scene path starts at a root object, so a child's name alone finds nothing.
  EXPECT_EQ(scene.Find("B"), nullptr);
  EXPECT_TRUE(deep.IsChildOf(r));
  EXPECT_FALSE(r.IsChildOf(deep));
  EXPECT_EQ(&deep.Root(), &r);
}

}  // namespace
