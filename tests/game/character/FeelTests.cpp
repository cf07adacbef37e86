#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CharacterTestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "game/character/Emoji.h"
#include "game/character/PoseHandler.h"
#include "game/input/JointController.h"
#include "game/services/Haptics.h"
#include "game/ui/HapticManager.h"

namespace game {
namespace {

using testing::CharacterWorld;

class CountingHaptics final : public Haptics {
 public:
  int pulses = 0;

 protected:
  void Pulse(Pattern /*pattern*/) override { ++pulses; }
};

/// Lowest world height of a bone's collider.
float LowestPoint(const engine::RigidBody& bone) {
  const engine::Transform& t = bone.GetTransform();
  const glm::vec3 c = t.Position();
  const glm::mat3 r = glm::mat3_cast(t.Rotation());
  const engine::SceneObject& o = bone.GetSceneObject();
  if (auto* s = o.GetComponent<engine::SphereCollider>()) return c.y - s->Radius();
  if (auto* k = o.GetComponent<engine::CapsuleCollider>()) {
    const float halfSegment = k->Height() / 2 - k->Radius();
    return c.y - k->Radius() - std::abs(r[k->Direction()].y) * halfSegment;
  }
  if (auto* b = o.GetComponent<engine::BoxCollider>()) {
    const glm::vec3 half = b->Size() / 2.0f;
    return c.y - std::abs(r[0].y) * half.x - std::abs(r[1].y) * half.y - std::abs(r[2].y) * half.z;
  }
  ADD_FAILURE() << o.Name() << " has no collider";
  return c.y;
}

/// Distance between the two ends of a ragdoll joint.
float Separation(const engine::RagdollJoint& joint) {
  const glm::vec3 own = joint.GetTransform().TransformPoint(joint.Anchor());
  const glm::vec3 other = joint.ConnectedBody()->GetTransform().TransformPoint(joint.ConnectedAnchor());
  return glm::distance(own, other);
}

/// The main scene's part the feel depends on: a camera looking straight down
/// with +Z up, as the game's (the character's head toward the top of the
/// screen), the drag controller with the stage running, and the haptics.
struct Stage {
  Stage() {
    Haptics::SetCurrent(&haptics);
    world.Floor();
    character = &world.Load("templates/sleeper.json");
    engine::SceneObject& cameraObject = world.scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 6, 0});
    cameraObject.GetTransform().SetEulerAngles({90, 0, 0});
    camera = &cameraObject.AddComponent<engine::Camera>();
    engine::SceneObject& main = world.scene.CreateObject("GameManager");
    controller = &main.AddComponent<JointController>();
    controller->height = 0.6f;
    controller->ready = true;
    // Awake registers the instance; inactive, it never needs the settings store.
    engine::SceneObject& hapticObject = world.scene.CreateObject("Haptics");
    hapticObject.AddComponent<HapticManager>();
    hapticObject.SetActive(false);
    for (auto* b : character->GetComponentsInChildren<engine::RigidBody>()) bones.push_back(b);
    for (auto* j : character->GetComponentsInChildren<engine::RagdollJoint>()) joints.push_back(j);
  }
  ~Stage() { Haptics::SetCurrent(nullptr); }

  glm::vec2 Screen(glm::vec3 point) const { return glm::vec2(camera->WorldToScreenPoint(point)); }
  bool AllAsleep() const {
    return std::all_of(bones.begin(), bones.end(), [](auto* b) { return b->IsSleeping(); });
  }
  /// One frame, keeping the worst values seen once `watching`.
  void Frame() {
    world.Frame();
    if (!watching) return;
    for (auto* b : bones) {
      if (LowestPoint(*b) < lowest) {
        lowest = LowestPoint(*b);
        lowestBone = b->GetSceneObject().Name() + " at frame " + std::to_string(world.scene.GetTime().frameCount);
      }
      if (glm::length(b->Velocity()) > fastest) {
        fastest = glm::length(b->Velocity());
        fastestBone = b->GetSceneObject().Name() + " at frame " + std::to_string(world.scene.GetTime().frameCount);
      }
    }
    for (auto* j : joints) {
      const float sep = Separation(*j);
      if (sep > widest) {
        widest = sep;
        widestJoint = j->GetSceneObject().Name() + " at frame " + std::to_string(world.scene.GetTime().frameCount);
      }
    }
  }

  CountingHaptics haptics;
  CharacterWorld world;
  engine::SceneObject* character = nullptr;
  engine::Camera* camera = nullptr;
  JointController* controller = nullptr;
  std::vector<engine::RigidBody*> bones;
  std::vector<engine::RagdollJoint*> joints;
  bool watching = false;
  float lowest = 1e9f;
  float fastest = 0.0f;
  float widest = 0.0f;
  std::string widestJoint;
  std::string lowestBone;
  std::string fastestBone;
};

struct FeelCase {
  const char* name;
  const char* bone;  // a path below the character
  glm::vec3 direction;
  /// World units the grabbed part must follow along the drag, and rise.
  float minimumFollow;
  float minimumLift;
};

class Feel : public ::testing::TestWithParam<FeelCase> {};

// The drag as the drag controller does it, with its defaults: a spring
// (50 N/m, damper 5, 0.2 slack) from a kinematic anchor to the touched point,
// the anchor held 0.6 above the bone's start and carried 2 units in 1 s,
// the bone's drag raised to 10 and 5 while held. Then let go: the ragdoll
// follows without tearing, stays above the floor, and rests within 5 s.
TEST_P(Feel, DragTwoUnitsAndLetGo) {
  const FeelCase& c = GetParam();
  Stage stage;
  engine::Transform* found = stage.character->GetTransform().Find(c.bone);
  ASSERT_NE(found, nullptr) << c.bone;
  engine::RigidBody& bone = *found->GetSceneObject().GetComponent<engine::RigidBody>();
  for (int i = 0; i < 30; ++i) stage.Frame();

  const glm::vec3 start = bone.GetTransform().Position();
  engine::RaycastHit hit{};
  ASSERT_TRUE(stage.world.physics.Raycast(engine::Ray{start + glm::vec3(0, 3, 0), {0, -1, 0}}, 10.0f,
                                          engine::kAllLayers, hit));
  ASSERT_EQ(hit.collider->AttachedRigidBody(), &bone);
  engine::SceneObject& anchor = stage.world.scene.CreateObject("Drag anchor");
  anchor.GetTransform().SetPosition(hit.point);
  anchor.AddComponent<engine::RigidBody>().SetKinematic(true);
  auto& spring = anchor.AddComponent<engine::SpringJoint>();
  spring.SetSpring(50.0f);
  spring.SetDamper(5.0f);
  spring.SetMaxDistance(0.2f);
  spring.SetAutoConfigureConnectedAnchor(false);
  spring.SetConnectedAnchor(bone.GetTransform().InverseTransformPoint(hit.point));
  spring.SetConnectedBody(&bone);
  const float oldDrag = bone.Drag();
  const float oldAngularDrag = bone.AngularDrag();
  bone.SetDrag(10.0f);
  bone.SetAngularDrag(5.0f);

  stage.watching = true;
  const glm::vec3 lifted = start + glm::vec3(0, 0.6f, 0);
  float peak = start.y;
  constexpr int kDragFrames = 60;
  for (int i = 1; i <= kDragFrames; ++i) {
    anchor.GetTransform().SetPosition(lifted + c.direction * (2.0f * i / kDragFrames));
    stage.Frame();
    peak = std::max(peak, bone.GetTransform().Position().y);
  }
  bone.SetDrag(oldDrag);
  bone.SetAngularDrag(oldAngularDrag);
  spring.SetConnectedBody(nullptr);
  const float followed = glm::dot(bone.GetTransform().Position() - start, c.direction);

  int framesToRest = 0;
  while (!stage.AllAsleep() && framesToRest < 5 * 60) {
    stage.Frame();
    ++framesToRest;
  }
  RecordProperty("secondsToRest", std::to_string(framesToRest / 60.0f));
  RecordProperty("lift", std::to_string(peak - start.y));
  RecordProperty("followed", std::to_string(followed));
  float lowestAtRest = 1e9f;
  for (auto* b : stage.bones) lowestAtRest = std::min(lowestAtRest, LowestPoint(*b));

  EXPECT_TRUE(stage.AllAsleep()) << "still moving 5 s after the release";
  EXPECT_GT(followed, c.minimumFollow) << "the grabbed part did not follow the drag";
  EXPECT_GT(peak - start.y, c.minimumLift) << "the grabbed part was not lifted";
  // A falling limb may dip up to one step's fall into the floor before the
  // contact pushes it out; at rest everything lies on it.
  EXPECT_GT(stage.lowest, -0.05f) << "a bone sank into the floor (" << stage.lowestBone << ")";
  EXPECT_GT(lowestAtRest, -0.01f) << "a bone rests inside the floor";
  EXPECT_LT(stage.widest, 0.05f) << "a joint was pulled apart (" << stage.widestJoint << ")";
  EXPECT_LT(stage.fastest, 6.0f) << "something flew off (" << stage.fastestBone << ")";
}

// Each bone kind dragged two ways: across the body's length and along it.
INSTANTIATE_TEST_SUITE_P(
    BoneKinds, Feel,
    ::testing::Values(FeelCase{"HandOutward", "Hips/Spine/UpperArm.R/LowerArm.R/Hand", {-1, 0, 0}, 1.0f, 0.2f},
                      FeelCase{"HandTowardFeet", "Hips/Spine/UpperArm.R/LowerArm.R/Hand", {0, 0, -1}, 1.0f, 0.2f},
                      FeelCase{"FootOutward", "Hips/UpperLeg.L/LowerLeg.L/Foot.L", {1, 0, 0}, 1.0f, 0.1f},
                      FeelCase{"FootTowardHead", "Hips/UpperLeg.L/LowerLeg.L/Foot.L", {0, 0, 1}, 1.0f, 0.1f},
                      FeelCase{"HeadAway", "Hips/Spine/Head", {0, 0, 1}, 0.8f, 0.03f},
                      FeelCase{"HeadSideways", "Hips/Spine/Head", {1, 0, 0}, 0.8f, 0.03f},
                      FeelCase{"HipsSideways", "Hips", {1, 0, 0}, 0.8f, 0.0f},
                      FeelCase{"HipsTowardHead", "Hips", {0, 0, 1}, 0.8f, 0.0f}),
    [](const auto& test) { return std::string(test.param.name); });

// The real drag controller on the hand: a tap grabs the touched bone and lets
// it go, with two pulses, one at the press and one once the hand has rested.
TEST(DragController, TapOnTheHandGivesTwoPulses) {
  Stage stage;
  engine::RigidBody& hand = *stage.character->GetTransform()
                                 .Find("Hips/Spine/UpperArm.R/LowerArm.R/Hand")
                                 ->GetSceneObject()
                                 .GetComponent<engine::RigidBody>();
  for (int i = 0; i < 30; ++i) stage.Frame();
  engine::Input& input = stage.world.scene.GetInput();
  const glm::vec2 at = stage.Screen(hand.GetTransform().Position());
  input.Press(at);
  stage.Frame();
  ASSERT_EQ(stage.controller->GrabbedRigidbody(), &hand);
  EXPECT_EQ(stage.haptics.pulses, 1);
  input.Release(at);
  int frames = 0;
  while (stage.controller->GrabbedRigidbody() && frames < 10 * 60) {
    stage.Frame();
    ++frames;
  }
  EXPECT_EQ(stage.controller->GrabbedRigidbody(), nullptr) << "the let-go hand never came to rest";
  EXPECT_EQ(stage.haptics.pulses, 2);
}

}  // namespace
}  // namespace game
