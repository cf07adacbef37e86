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
/// (head toward the top of the screen), the drag controller with the stage
/// running, and the haptics.
struct Stage {
  Stage() {
    Haptics::SetCurrent(&haptics);
    world.Floor();
    character = &world.Load("templates/sleeper.json");
    engine::SceneObject& cameraObject = world.scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 6, 0});
    cameraObject.GetTransform().SetEulerAngles({90, 180, 0});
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

  glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  bool AllAsleep() const {
    return std::all_of(bones.begin(), bones.end(), [](auto* b) { return b->IsSleeping(); });
  }
  /// One frame, keeping the worst values seen.
  void Frame() {
    world.Frame();
    for (auto* b : bones) {
      lowest = std::min(lowest, LowestPoint(*b));
      fastest = std::max(fastest, glm::length(b->Velocity()));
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
  float lowest = 1e9f;
  float fastest = 0.0f;
  float widest = 0.0f;
  std::string widestJoint;
};

struct FeelCase {
  const char* name;
  const char* bone;  // a path below the character
  glm::vec3 direction;
};

class Feel : public ::testing::TestWithParam<FeelCase> {};

// Grab one bone with the real drag controller, drag it 2 units over 1 s,
// let go: the ragdoll follows without tearing, stays above the floor, and
// comes to rest within 5 s, with the grab's two pulses.
TEST_P(Feel, DragTwoUnitsAndLetGo) {
  const FeelCase& c = GetParam();
  Stage stage;
  engine::Transform* found = stage.character->GetTransform().Find(c.bone);
  ASSERT_NE(found, nullptr) << c.bone;
  engine::RigidBody& bone = *found->GetSceneObject().GetComponent<engine::RigidBody>();
  for (int i = 0; i < 30; ++i) stage.Frame();

  const glm::vec3 start = bone.GetTransform().Position();
  engine::Input& input = stage.world.scene.GetInput();
  input.Press(stage.Screen(start));
  stage.Frame();
  ASSERT_EQ(stage.controller->GrabbedRigidbody(), &bone);
  EXPECT_EQ(stage.haptics.pulses, 1);

  const glm::vec3 lifted = start + glm::vec3(0, stage.controller->height, 0);
  float peak = start.y;
  constexpr int kDragFrames = 60;
  for (int i = 1; i <= kDragFrames; ++i) {
    input.Move(stage.Screen(lifted + c.direction * (2.0f * i / kDragFrames)));
    stage.Frame();
    peak = std::max(peak, bone.GetTransform().Position().y);
  }
  const glm::vec3 end = lifted + c.direction * 2.0f;
  input.Release(stage.Screen(end));
  stage.Frame();
  const float followed = glm::dot(bone.GetTransform().Position() - start, c.direction);

  int framesToRest = 0;
  while (!stage.AllAsleep() && framesToRest < 5 * 60) {
    stage.Frame();
    ++framesToRest;
  }
  RecordProperty("peak", std::to_string(peak - start.y));
  printf("%s: peak +%.3f followed %.3f rest after %.2f s lowest %.4f fastest %.2f widest %.4f\n", c.name,
         peak - start.y, followed, framesToRest / 60.0f, stage.lowest, stage.fastest, stage.widest);
  printf("  widest at %s\n", stage.widestJoint.c_str());

  EXPECT_TRUE(stage.AllAsleep()) << "still moving 5 s after the release";
  EXPECT_GT(followed, 1.0f) << "the grabbed part did not follow the drag";
  EXPECT_GT(stage.lowest, -0.02f) << "a bone sank into the floor";
  EXPECT_LT(stage.widest, 0.05f) << "a joint was pulled apart";
  EXPECT_LT(stage.fastest, 8.0f) << "something flew off";
  // The press pulse, then the pulse when the let-go body has come to rest.
  stage.Frame();
  EXPECT_EQ(stage.haptics.pulses, 2);
  EXPECT_EQ(stage.controller->GrabbedRigidbody(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BoneKinds, Feel,
                         ::testing::Values(FeelCase{"Hand", "Hips/Spine/UpperArm.R/LowerArm.R/Hand", {1, 0, 0}},
                                           FeelCase{"Foot", "Hips/UpperLeg.L/LowerLeg.L/Foot.L", {-1, 0, 0}},
                                           FeelCase{"Head", "Hips/Spine/Head", {0, 0, -1}},
                                           FeelCase{"Hips", "Hips", {1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
