#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/physics/Contact.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/FailShake.h"
#include "game/effects/GrabFeedback.h"
#include "game/effects/LimbThump.h"
#include "game/effects/SleeperFace.h"
#include "game/effects/WinBurst.h"
#include "game/input/JointController.h"
#include "game/effects/Emission.h"
#include "game/character/Emoji.h"
#include "game/props/goals/TriggerDetector.h"
#include "engine/physics/Collider.h"

namespace game::testing {
namespace {

class OutcomeFeedbackTest : public GameFixture {
 protected:
  // The camera is looked up on each call, so the result belongs to the runtime booted at that
  // moment; do not keep the reference across a Reset.
  engine::Transform& CameraT() { return engine::Camera::Main(runtime->Scene())->GetTransform(); }
  /// As in a window: purely visual feedback only runs where the scene is drawn.
  void BootDrawn() {
    // The flag has to be set before the first frame. After a plain Boot, the last test here finds
    // GrabFeedback disabled and no LimbThump on the hips.
    Boot({.beforeFirstFrame = [](GameRuntime& r) { r.Renderer().SetCollectWithoutPixels(true); }});
  }
};

TEST_F(OutcomeFeedbackTest, AFailShakesTheCameraBrieflyAndPutsItBack) {
  Boot();
  StartStage();
  ASSERT_NE(CameraT().GetSceneObject().GetComponent<FailShake>(), nullptr) << "the main camera shakes";
  const glm::vec3 home = CameraT().Position();
  Ui().OnLevelFailed();
  // The largest distance over ten frames is kept, since a single frame could catch the shake close
  // to its starting point.
  float moved = 0.0f;
  for (int i = 0; i < 10; ++i) {
    Frame();
    moved = std::max(moved, glm::distance(CameraT().Position(), home));
  }
  EXPECT_GT(moved, 0.01f);
  EXPECT_LT(moved, 0.1f) << "a small shake";
  Seconds(0.5f);
  // Exact equality is intended: the camera must return to the very position it had, or repeated
  // fails would make it drift.
  EXPECT_EQ(CameraT().Position(), home);
}

TEST_F(OutcomeFeedbackTest, AWinBurstsOverTheHeadAndAFailDoesNot) {
  for (const bool win : {true, false}) {
    Boot();
    StartStage();
    WinBurst* burst = Level()->GetComponentInChildren<WinBurst>();
    ASSERT_NE(burst, nullptr) << "the sleeper carries a burst";
    ASSERT_NE(burst->burst.Get(), nullptr);
    if (win) {
      Ui().OnLevelCompleted();
    } else {
      Ui().OnLevelFailed();
    }
    Frame();
    // The same check serves both passes: playing after a win, still after a fail.
    EXPECT_EQ(burst->burst->IsPlaying(), win);
    if (win) {
      const glm::vec3 head = Level("Character/Hips/Spine/Head")->GetTransform().Position();
      EXPECT_LT(glm::distance(burst->burst->GetTransform().Position(), head + burst->offset), 0.05f);
    }
    // Ends this game so that the next pass starts from an untouched level.
    Reset();
  }
}

TEST_F(OutcomeFeedbackTest, TheSleeperOpensHisEyesAndFrownsOnAFailOnly) {
  for (const bool win : {true, false}) {
    Boot();
    StartStage();
    SleeperFace* face = Level()->GetComponentInChildren<SleeperFace>();
    ASSERT_NE(face, nullptr) << "the sleeper carries his face";
    engine::SceneObject* closed = Level("Character/Hips/Spine/Head/EyesClosed");
    engine::SceneObject* open = Level("Character/Hips/Spine/Head/EyesOpen");
    engine::SceneObject* frown = Level("Character/Hips/Spine/Head/Frown");
    ASSERT_TRUE(closed && open && frown);
    EXPECT_TRUE(closed->ActiveSelf());
    EXPECT_FALSE(open->ActiveSelf());
    EXPECT_FALSE(frown->ActiveSelf());
    // The full eye size is taken before the outcome, because a fail first shrinks the eyes and
    // then grows them back to it.
    const glm::vec3 full = open->GetTransform().LocalScale();
    if (win) {
      Ui().OnLevelCompleted();
    } else {
      Ui().OnLevelFailed();
    }
    Frame();
    EXPECT_EQ(face->Awake(), !win);
    // On a fail the parts trade places: closed eyes and mouth go off, open eyes and frown come on.
    // On a win everything stays as it was at the start.
    EXPECT_EQ(closed->ActiveSelf(), win);
    EXPECT_EQ(open->ActiveSelf(), !win);
    EXPECT_EQ(frown->ActiveSelf(), !win);
    EXPECT_EQ(Level("Character/Hips/Spine/Head/Mouth")->ActiveSelf(), win);
    if (!win) {
      EXPECT_LT(open->GetTransform().LocalScale().y, 0.5f * full.y) << "the eyes start as slits";
      Seconds(0.3f);
      EXPECT_NEAR(open->GetTransform().LocalScale().y, full.y, 1e-6f) << "and open fully";
    }
    Reset();
  }
}

// The road's car knocks him over and the loss is accepted; rolling on, his
// hips and head land in the far side's goal zone. That zone reports a win
// (refused: the stage has ended) and turns the bubble to the sleeping face:
// the failed card must keep the woken one all the same.
TEST_F(OutcomeFeedbackTest, AGoalReachedAfterTheLossLeavesTheWokenFaceOnTheFailedCard) {
  Boot();
  const int index = GameManager::FirstIndexOf(*Game().gameData, Game().LevelList(), "levels/road.json");
  ASSERT_GE(index, 0);
  Reset();
  BootOptions options;
  options.settings = {{"Level", index}};
  Boot(options);
  StartStage();
  Ui().OnLevelFailed();
  Seconds(0.2f);
  auto* goal = Level("Far Side")->GetComponent<TriggerDetector>();
  auto* bubble = Level("Character")->GetComponent<Emoji>();
  ASSERT_TRUE(goal && bubble);
  ASSERT_FALSE(bubble->ShowsSleep()) << "the loss shows the woken face";
  for (const char* bone : {"Character/Hips", "Character/Hips/Spine/Head"}) {
    goal->OnTriggerEnter(*Level(bone)->GetComponent<engine::Collider>());
  }
  Seconds(1.0f);
  EXPECT_TRUE(Ui().stageFailed->GetSceneObject().ActiveInHierarchy());
  EXPECT_FALSE(Ui().stageCompleted->GetSceneObject().ActiveInHierarchy());
  EXPECT_FALSE(bubble->ShowsSleep()) << "the failed card shows the sleeping face";
}

TEST_F(OutcomeFeedbackTest, TheHeldBoneGlowsUntilItIsLetGo) {
  BootDrawn();
  StartStage();
  GrabFeedback* feedback = Level()->GetComponentInChildren<GrabFeedback>();
  ASSERT_NE(feedback, nullptr);
  engine::SceneObject* hips = Level("Character/Hips");
  // The press point is worked out from where the hips are now, after StartStage, so that the ray
  // meets the body.
  const glm::vec2 at = ScreenOf(hips->GetTransform().Position());
  Input().Press(at);
  Frames(3);
  ASSERT_NE(Joints().DragSpring(), nullptr);
  // The glow is compared with the body on the drag spring and not with the hips, as the press may
  // pick up whichever bone lies under the pointer.
  engine::RigidBody* held = Joints().DragSpring()->ConnectedBody();
  ASSERT_NE(held, nullptr) << "the press grabs a bone";
  EXPECT_EQ(feedback->Highlighted(), held);
  const auto* mesh = held->GetTransform().Find("Mesh")->GetSceneObject().GetComponent<engine::MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(Emission::IsOn(*mesh));
  EXPECT_EQ(mesh->RenderMaterial().GetColor("_EmissionColor"), feedback->glow);
  Input().Release(at);
  Frames(2);
  EXPECT_EQ(feedback->Highlighted(), nullptr);
  // The same mesh is read again after the release, so this shows the glow being taken off and not
  // merely moved to another bone.
  EXPECT_FALSE(Emission::IsOn(*mesh)) << "cleared on release";
}

// Contacts are made up and handed straight to OnBoneContact, so each condition can be tried alone:
// someone must be dragging, the surface must face up, the hit must be hard, and the last puff must
// lie far enough back.
TEST_F(OutcomeFeedbackTest, AHardLandingOfTheDraggedBodyPuffsDust) {
  BootDrawn();
  StartStage();
  GrabFeedback* feedback = Level()->GetComponentInChildren<GrabFeedback>();
  ASSERT_NE(feedback, nullptr);
  ASSERT_NE(feedback->puff.Get(), nullptr);
  engine::Contact landing;
  landing.point = {0.3f, 0.0f, -0.4f};
  landing.normal = {0.0f, 1.0f, 0.0f};
  landing.relativeVelocity = {0.0f, -3.0f, 0.0f};
  feedback->OnBoneContact(landing);
  EXPECT_EQ(feedback->Puffs(), 0) << "nobody drags him: no puff";

  const glm::vec2 at = ScreenOf(Level("Character/Hips")->GetTransform().Position());
  Input().Press(at);
  Frames(3);
  ASSERT_NE(Joints().GrabbedRigidbody(), nullptr);
  struct Case {
    // Each rejected case fails one condition only. The first meets the floor at just 0.4; the
    // second is as fast as the landing, but its normal is horizontal. The third hits the floor at
    // 3 and may slide sideways as well.
    glm::vec3 normal, velocity;
    bool puffs;
  } cases[] = {
      {{0, 1, 0}, {0, -0.4f, 0}, false},  // a soft touch
      {{1, 0, 0}, {-3, 0, 0}, false},     // a wall
      {{0, 1, 0}, {0.5f, -3, 0}, true},   // a hard landing
  };
  for (const Case& c : cases) {
    Seconds(0.3f);  // past the gap between two puffs
    // The counter runs on over all cases, so only its growth during this call is compared.
    const int before = feedback->Puffs();
    landing.normal = c.normal;
    landing.relativeVelocity = c.velocity;
    feedback->OnBoneContact(landing);
    EXPECT_EQ(feedback->Puffs() - before, c.puffs ? 1 : 0) << c.velocity.x << " " << c.velocity.y;
  }
  EXPECT_TRUE(feedback->puff->IsPlaying());
  EXPECT_LT(glm::distance(feedback->puff->GetTransform().Position(), landing.point), 1e-4f);
  const int puffs = feedback->Puffs();
  // The same hard landing again with no time passed: the gap between puffs is what turns it down,
  // for a body touching down usually sends several contacts.
  feedback->OnBoneContact(landing);
  EXPECT_EQ(feedback->Puffs(), puffs) << "one landing, one puff";
  Input().Release(at);
  // Two seconds after the release the body no longer counts as dragged, so a contact that passed
  // before is now ignored. A fall right after letting go still counts, as the next test shows.
  Seconds(2.0f);
  const int later = feedback->Puffs();
  feedback->OnBoneContact(landing);
  EXPECT_EQ(feedback->Puffs(), later) << "long after the release: no puff";
}

// Here the contacts come from the physics, through the LimbThump on each bone, and not from the
// test; it covers the path the previous test skips.
TEST_F(OutcomeFeedbackTest, LiftedAndDroppedHeLandsInAPuff) {
  BootDrawn();
  StartStage();
  GrabFeedback* feedback = Level()->GetComponentInChildren<GrabFeedback>();
  ASSERT_NE(feedback, nullptr);
  engine::SceneObject* hand = Level("Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand");
  ASSERT_NE(hand->GetComponent<LimbThump>(), nullptr) << "each bone hands its contacts over";
  const glm::vec3 start = hand->GetTransform().Position();
  const glm::vec2 at = ScreenOf(start);
  Input().Press(at);
  Seconds(1.5f);  // lifted on the drag spring
  ASSERT_NE(Joints().GrabbedRigidbody(), nullptr);
  // Without this check the body might never have left the floor, and a puff after the release
  // would prove little.
  EXPECT_GT(hand->GetTransform().Position().y, start.y + 0.2f);
  Input().Release(at);
  Seconds(1.5f);
  EXPECT_GE(feedback->Puffs(), 1) << "the dropped body thumps down in a puff of dust";
}

TEST_F(OutcomeFeedbackTest, HeadlessTheGrabFeedbackIsOff) {
  // A plain Boot, without the drawing flag, is the whole point of this test.
  Boot();
  StartStage();
  GrabFeedback* feedback = Level()->GetComponentInChildren<GrabFeedback>();
  ASSERT_NE(feedback, nullptr);
  EXPECT_FALSE(feedback->Enabled()) << "nothing is drawn: no frame work";
  EXPECT_EQ(Level("Character/Hips")->GetComponent<LimbThump>(), nullptr);
}

}  // namespace
}  // namespace game::testing
