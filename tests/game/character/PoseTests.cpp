/*
 * Checks how saved poses are applied to the character's bones and how a live character is captured
 * into a pose file. Several tests write a pose as JSON into the test content folder, load a level
 * whose PoseHandler names it as start pose, and compare the bones' world positions. The pose is
 * applied while the level is built, so those comparisons need no frame; pins from Assist appear
 * only once a frame has run. Entries take effect in file order, which is why a capture has to list
 * parents before their children.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "CharacterTestWorld.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/character/Assist.h"
#include "game/character/PoseCapture.h"
#include "game/character/PoseData.h"
#include "game/character/PoseDataCreator.h"
#include "game/character/PoseHandler.h"

namespace game {
namespace {

using testing::CharacterWorld;

/// A level holding the real character with `poseFile` as its start pose.
std::string LevelWithPose(const std::string& poseFile, const std::string& position = "[0, 0, 0]") {
  // Both arguments are pasted into the JSON as they are: poseFile must need no escaping, and
  // position must be a JSON array such as [-5, 0, 3]. The root of the result is "Level", so paths
  // to bones start with "Character/".
  return R"({ "name": "Level", "children": [
    { "template": "templates/sleeper.json", "name": "Character", "position": )" +
         position + R"(,
      "components": [ { "type": "PoseHandler", "startPose": { "asset": ")" + poseFile + R"(" } } ] } ] })";
}

// Takes the entries as comma-separated JSON objects; with none, the file is still valid and holds
// an empty list.
std::string PoseFile(const std::string& entries) { return R"({ "data": [ )" + entries + " ] }"; }

// The path starts below root and leaves out root's own name. A path that leads nowhere gives null,
// so a caller that dereferences the result relies on the path existing.
engine::SceneObject* Find(engine::SceneObject& root, const char* path) {
  engine::Transform* t = root.GetTransform().Find(path);
  return t ? &t->GetSceneObject() : nullptr;
}

// Full paths, because the two hands share their object name and only the arm above tells them
// apart.
constexpr const char* kLeftHand = "Hips/Spine/UpperArm.L/LowerArm.L/Hand";
constexpr const char* kRightHand = "Hips/Spine/UpperArm.R/LowerArm.R/Hand";

TEST(PoseHandler, CollectsEveryBoneDepthFirstWithTheLaterHandWinning) {
  CharacterWorld world;
  engine::SceneObject& character = world.Load("templates/sleeper.json");
  PoseHandler& handler = *character.GetComponent<PoseHandler>();
  const auto expected = character.GetComponentsInChildren<engine::RigidBody>();
  // Must stop the test on a mismatch, since the loop indexes both lists by the same i. The loop
  // then proves the order as well as the contents.
  ASSERT_EQ(handler.Rigidbodies().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(handler.Rigidbodies()[i].Get(), expected[i]);
  EXPECT_EQ(handler.Rigidbodies().front()->GetSceneObject().Name(), "Hips");

  // Both hands are named "Hand": the left one comes later in depth-first order.
  EXPECT_EQ(handler.Joint("Hand"), Find(character, kLeftHand));
  EXPECT_EQ(handler.Joint("Head"), Find(character, "Hips/Spine/Head"));
  EXPECT_EQ(handler.Joint("hand"), nullptr);  // exact, case-sensitive
  EXPECT_EQ(handler.Joint("Mesh"), nullptr);  // not a bone
}

TEST(PoseHandler, AppliesThePoseAtCreationAndTheLaterDuplicateMoves) {
  CharacterWorld world;
  // One entry for each situation: a unique bone, a name two bones share, a name nobody has, and an
  // object that is no bone. The last two must be skipped without a build error. Neither bone that
  // moves is a parent of the right hand or the mesh, so those can be compared with an unposed
  // character.
  const std::string pose = world.content.Write(
      "pose.json", PoseFile(R"({ "jointName": "Head", "jointPosition": [1, 2, 3], "jointEulerAngles": [0, 90, 0] },
                               { "jointName": "Hand", "jointPosition": [4, 0.5, 4], "jointEulerAngles": [0, 0, 0] },
                               { "jointName": "Nobody", "jointPosition": [9, 9, 9], "jointEulerAngles": [0, 0, 0] },
                               { "jointName": "Mesh", "jointPosition": [9, 9, 9], "jointEulerAngles": [0, 0, 0] })"));
  // A second world with an unposed character supplies the places the template gives. Its content
  // folder has its own counter value, so the two worlds do not share files.
  CharacterWorld reference;
  engine::SceneObject& plain = reference.Load("templates/sleeper.json");

  engine::SceneObject& level = world.LoadJson(LevelWithPose(pose));
  engine::SceneObject& character = *Find(level, "Character");
  // Applied in Awake, before any frame or physics step.
  EXPECT_EQ(world.physics.Steps(), 0);
  // Position is in world space: the entry's numbers arrive unchanged although the head hangs below
  // the hips and spine.
  const glm::vec3 head = Find(character, "Hips/Spine/Head")->GetTransform().Position();
  EXPECT_NEAR(glm::distance(head, glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  const glm::vec3 headEuler = Find(character, "Hips/Spine/Head")->GetTransform().EulerAngles();
  EXPECT_NEAR(headEuler.y, 90.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(Find(character, kLeftHand)->GetTransform().Position(), glm::vec3(4, 0.5f, 4)), 0.0f,
              1e-5f);
  // The earlier "Hand" is left where the template put it.
  EXPECT_NEAR(glm::distance(Find(character, kRightHand)->GetTransform().Position(),
                            Find(plain, kRightHand)->GetTransform().Position()),
              0.0f, 1e-5f);
  // A non-bone named by an entry is not moved.
  EXPECT_NEAR(glm::distance(Find(character, "Hips/Mesh")->GetTransform().Position(),
                            Find(plain, "Hips/Mesh")->GetTransform().Position()),
              0.0f, 1e-5f);
}

TEST(PoseHandler, ParentEntryAfterChildCarriesTheChildOff) {
  CharacterWorld world;
  // The head is put at (0, 1, 0) first. Then its parent, the spine, moves and turns, and takes the
  // head along, so the head's own entry no longer holds.
  const std::string pose = world.content.Write(
      "pose.json", PoseFile(R"({ "jointName": "Head", "jointPosition": [0, 1, 0], "jointEulerAngles": [0, 0, 0] },
                               { "jointName": "Spine", "jointPosition": [0, 1, 1], "jointEulerAngles": [270, 0, 0] })"));
  engine::SceneObject& level = world.LoadJson(LevelWithPose(pose));
  const glm::vec3 head = Find(level, "Character/Hips/Spine/Head")->GetTransform().Position();
  EXPECT_GT(glm::distance(head, glm::vec3(0, 1, 0)), 0.1f);
}

TEST(PoseHandler, OnePoseMovesTwoCharactersToTheSamePlaces) {
  CharacterWorld world;
  const std::string pose = world.content.Write(
      "pose.json", PoseFile(R"({ "jointName": "Hips", "jointPosition": [2, 0.105, 1], "jointEulerAngles": [270, 0, 0] })"));
  // The two characters stand 5 units apart in x and 3 in z. Were entries relative to the
  // character, the hips would end up about 5.8 units apart and not in the same place.
  engine::SceneObject& a = world.LoadJson(LevelWithPose(pose, "[0, 0, 0]"));
  engine::SceneObject& b = world.LoadJson(LevelWithPose(pose, "[-5, 0, 3]"));
  const glm::vec3 hipsA = Find(a, "Character/Hips")->GetTransform().Position();
  const glm::vec3 hipsB = Find(b, "Character/Hips")->GetTransform().Position();
  EXPECT_NEAR(glm::distance(hipsA, glm::vec3(2, 0.105f, 1)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(hipsA, hipsB), 0.0f, 1e-5f);
}

TEST(PoseHandler, PinsOnlyWithAStartPoseEvenAnEmptyOne) {
  struct Case {
    const char* name;
    bool withPose;
    size_t pins;
  };
  for (const Case& c : {Case{"no pose", false, 0}, Case{"empty pose", true, 1}}) {
    SCOPED_TRACE(c.name);
    CharacterWorld world;
    const std::string pose = world.content.Write("empty.json", PoseFile(""));
    const std::string level =
        c.withPose ? LevelWithPose(pose) : R"({ "name": "Level", "children": [ { "template": "templates/sleeper.json" } ] })";
    engine::SceneObject& root = world.LoadJson(level);
    Assist& assist = *root.GetComponentInChildren<Assist>();
    Assist::BodyPart part;
    // The lookup by name has to work without a start pose too, as the first case has none.
    part.partObject = root.GetComponentInChildren<PoseHandler>()->Joint("Head");
    part.jointType = Assist::JointType::FixedJoint;
    // Replaces whatever parts the template lists with a single one, so the count of joints below
    // is 0 or 1.
    assist.bodyParts = {part};
    // Pins are made during this frame, not while the level is built, so the parts assigned above
    // are in time.
    world.Frame();
    EXPECT_EQ(world.scene.FindObjectsOfType<engine::FixedJoint>().size(), c.pins);
  }
}

TEST(PoseCapture, WritesEveryBoneParentsFirstAndReadsBack) {
  CharacterWorld world;
  world.Floor();
  engine::SceneObject& character = world.Load("templates/sleeper.json");
  // A few physics steps move the bones first, so the capture is compared with a live state and not
  // just the template's own placement.
  world.Frames(5);
  // CapturePose takes a file system path while Assets takes a content path; this and
  // "test/captured.json" below name the same file.
  const std::string out = (world.content.Root() / "test" / "captured.json").string();
  std::string error;
  ASSERT_TRUE(CapturePose(world.scene, character, out, error)) << error;

  std::shared_ptr<const PoseData> pose = world.assets.Load<PoseData>("test/captured.json", error);
  ASSERT_TRUE(pose) << error;
  const auto bones = character.GetComponent<PoseDataCreator>()->Rigidbodies();
  ASSERT_EQ(pose->data.size(), bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    SCOPED_TRACE(pose->data[i].jointName);
    EXPECT_EQ(pose->data[i].jointName, bones[i]->GetSceneObject().Name());
    // No frame runs between the capture and this check, so the bones still stand where they were
    // written down.
    EXPECT_NEAR(glm::distance(pose->data[i].jointPosition, bones[i]->GetTransform().Position()), 0.0f, 1e-4f);
    const glm::quat stored = engine::EulerToQuat(pose->data[i].jointEulerAngles);
    // Compared as rotations, because different Euler angles can describe the same one. A
    // quaternion and its negative are also the same rotation, hence the absolute value. The limit
    // 0.99999 allows about half a degree.
    EXPECT_GT(std::abs(glm::dot(stored, bones[i]->GetTransform().Rotation())), 0.99999f);
    // Parents first: a bone's parent bone is listed before it.
    for (engine::Transform* p = bones[i]->GetTransform().Parent(); p; p = p->Parent()) {
      if (auto* parentBody = p->GetSceneObject().GetComponent<engine::RigidBody>()) {
        // If the parent were not in the list, the search would give end(), whose index is the
        // list's size, and the check below would fail as it should.
        const auto at = std::find(bones.begin(), bones.end(), parentBody);
        EXPECT_LT(at - bones.begin(), static_cast<std::ptrdiff_t>(i));
        // The nearest bone above is enough: that bone gets the same check in its own turn, so the
        // order holds all the way up.
        break;
      }
    }
  }
}

TEST(PoseCapture, FailsClearlyWithoutBonesOrAWritablePlace) {
  CharacterWorld world;
  engine::SceneObject& empty = world.scene.CreateObject("Empty");
  std::string error;
  EXPECT_FALSE(CapturePose(world.scene, empty, (world.content.Root() / "test" / "x.json").string(), error));
  EXPECT_NE(error.find("no rigid bodies"), std::string::npos) << error;

  engine::SceneObject& character = world.Load("templates/sleeper.json");
  // Cleared so that the text of the first failure cannot be taken for the second.
  error.clear();
  // The "missing" folder does not exist under the content root, and CapturePose must report that,
  // not create it.
  EXPECT_FALSE(CapturePose(world.scene, character, (world.content.Root() / "missing" / "x.json").string(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

/// A tiny ragdoll built in code: a root with the handler, two bones and a
/// non-bone, one bone on an inactive object.
TEST(PoseHandler, InactiveBonesAndNonBonesAreNotPosed) {
  testing::CharacterWorld world;
  auto pose = std::make_shared<PoseData>();
  for (const char* name : {"Active", "Sleeping", "Plain"}) {
    PoseData::Data entry;
    entry.jointName = name;
    // The same far-off place for all three names, so an object posed by mistake stands out from
    // its start at the origin.
    entry.jointPosition = {5, 5, 5};
    pose->data.push_back(entry);
  }
  engine::Scene& scene = world.scene;
  // Until EndBuild the handler's Awake is held back. It is added before its start pose and the
  // bones exist, and would otherwise collect nothing and pose nothing.
  scene.BeginBuild();
  engine::SceneObject& root = scene.CreateObject("Character");
  PoseHandler& handler = root.AddComponent<PoseHandler>();
  handler.startPose = engine::AssetRef<PoseData>(pose, "test/code.json");
  engine::SceneObject& active = scene.CreateObject("Active", &root.GetTransform());
  active.AddComponent<engine::RigidBody>();
  engine::SceneObject& sleeping = scene.CreateObject("Sleeping", &root.GetTransform());
  sleeping.AddComponent<engine::RigidBody>();
  // Must come before EndBuild, because the handler collects its bones there and leaves out those
  // on inactive objects.
  sleeping.SetActive(false);
  engine::SceneObject& plain = scene.CreateObject("Plain", &root.GetTransform());
  scene.EndBuild(root);

  ASSERT_EQ(handler.Rigidbodies().size(), 1u);
  EXPECT_EQ(active.GetTransform().Position(), glm::vec3(5, 5, 5));
  EXPECT_EQ(sleeping.GetTransform().Position(), glm::vec3(0));
  EXPECT_EQ(plain.GetTransform().Position(), glm::vec3(0));
  // The name lookup covers just the collected bones, so an inactive one is as unknown as a name
  // that does not exist.
  EXPECT_EQ(handler.Joint("Sleeping"), nullptr);

  // Drops the handler's reference to the pose; the pose itself lives on through the local shared
  // pointer.
  handler.ResetPose();
  EXPECT_FALSE(handler.startPose);
}

}  // namespace
}  // namespace game
