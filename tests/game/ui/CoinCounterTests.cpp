/*
 * Wins a level and watches the coin counter, whose label trails the real total while coins fly to
 * its icon. The stored total is 100 at once, and the label has to reach it by counting up, by
 * being cut short by the next level, or directly when nothing is drawn. BootDrawn chooses the
 * animated path and a plain Boot the direct one.
 */
#include <gtest/gtest.h>

#include <string>

#include "../GameFixture.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/core/Coin.h"
#include "game/ui/CoinCounter.h"

namespace game::testing {
namespace {

/// The shipped HUD's coin counter over a won level.
class CoinCounterTest : public GameFixture {
 protected:
  engine::SceneObject& At(const char* path) { return runtime->Main().GetTransform().Find(path)->GetSceneObject(); }
  const std::string& Label() { return At("Canvas/Coins/CoinText").GetComponent<engine::TextLabel>()->Text(); }
  CoinCounter& Counter() { return *At("Canvas/Coins").GetComponent<CoinCounter>(); }
  /// As in a window: the show is only put on where the scene is drawn.
  void BootDrawn() {
    // Has the renderer collect without producing pixels, so the show runs in a test with no
    // window. It is set before the first frame, while the game is still starting.
    Boot({.beforeFirstFrame = [](GameRuntime& r) { r.Renderer().SetCollectWithoutPixels(true); }});
  }
};

TEST_F(CoinCounterTest, AWinFliesCoinsToTheCounterWhichCountsUp) {
  BootDrawn();
  StartStage();
  ASSERT_EQ(Label(), "0");
  ASSERT_FALSE(Counter().coins.empty());
  // Rect holds x, y, width and height, so the centre is the corner plus half the size.
  const glm::vec4 icon = At("Canvas/Coins/CoinIcon").GetComponent<engine::UiRect>()->Rect();
  const glm::vec2 iconCentre(icon.x + 0.5f * icon.z, icon.y + 0.5f * icon.w);

  Ui().OnLevelCompleted();
  ASSERT_EQ(Coin::Get(runtime->Settings()), 100);
  bool flew = false, between = false;
  // Starts far above any distance on screen, so the first active coin replaces it.
  float closest = 1e9f;
  for (int i = 0; i < 150; ++i) {
    Frame();
    for (const auto& coin : Counter().coins) {
      if (!coin->GetSceneObject().ActiveSelf()) continue;
      flew = true;
      const glm::vec4 r = coin->Rect();
      closest = std::min(closest, glm::distance(glm::vec2(r.x + 0.5f * r.z, r.y + 0.5f * r.w), iconCentre));
    }
    const int shown = std::stoi(Label());
    // Needs one frame strictly between 0 and 100; a label that jumped straight to the total would
    // leave this false.
    between = between || (shown > 0 && shown < 100);
    EXPECT_GE(shown, 0);
    EXPECT_LE(shown, 100);
  }
  EXPECT_TRUE(flew) << "coins flew";
  EXPECT_LT(closest, 40.0f) << "into the counter";
  EXPECT_TRUE(between) << "the label counted up through the numbers between";
  EXPECT_EQ(Label(), "100");
  EXPECT_FALSE(Counter().Flying());
  for (const auto& coin : Counter().coins) EXPECT_FALSE(coin->GetSceneObject().ActiveSelf());
}

TEST_F(CoinCounterTest, TheNextLevelEndsTheShowWithTheTotal) {
  BootDrawn();
  StartStage();
  Ui().OnLevelCompleted();
  Frames(5);
  // Without this the test could pass on a show that had already ended by itself.
  ASSERT_TRUE(Counter().Flying());
  Game().NextLevel();
  for (int i = 0; i < 90; ++i) {
    Frame();
    ASSERT_EQ(Label(), "100") << "frame " << i << ": the total stays once the game has written it";
  }
  for (const auto& coin : Counter().coins) EXPECT_FALSE(coin->GetSceneObject().ActiveSelf());
}

TEST_F(CoinCounterTest, HeadlessTheTotalIsWrittenAtOnce) {
  Boot();
  StartStage();
  Ui().OnLevelCompleted();
  Frame();
  EXPECT_EQ(Label(), "100");
  EXPECT_FALSE(Counter().Flying());
  for (const auto& coin : Counter().coins) EXPECT_FALSE(coin->GetSceneObject().ActiveSelf());
}

}  // namespace
}  // namespace game::testing
