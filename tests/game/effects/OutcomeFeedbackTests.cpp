#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "game/effects/FailShake.h"
#include "game/effects/WinBurst.h"

namespace game::testing {
namespace {

class OutcomeFeedbackTest : public GameFixture {
 protected:
  engine::Transform& CameraT() { return engine::Camera::Main(runtime->Scene())->GetTransform(); }
};

TEST_F(OutcomeFeedbackTest, AFailShakesTheCameraBrieflyAndPutsItBack) {
  Boot();
  StartStage();
  ASSERT_NE(CameraT().GetSceneObject().GetComponent<FailShake>(), nullptr) << "the main camera shakes";
  const glm::vec3 home = CameraT().Position();
  Ui().OnLevelFailed();
  float moved = 0.0f;
  for (int i = 0; i < 10; ++i) {
    Frame();
    moved = std::max(moved, glm::distance(CameraT().Position(), home));
  }
  EXPECT_GT(moved, 0.01f);
  EXPECT_LT(moved, 0.1f) << "a small shake";
  Seconds(0.5f);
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
    EXPECT_EQ(burst->burst->IsPlaying(), win);
    if (win) {
      const glm::vec3 head = Level("Character/Hips/Spine/Head")->GetTransform().Position();
      EXPECT_LT(glm::distance(burst->burst->GetTransform().Position(), head + burst->offset), 0.05f);
    }
    Reset();
  }
}

}  // namespace
}  // namespace game::testing
