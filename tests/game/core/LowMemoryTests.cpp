#include <gtest/gtest.h>

#include <string>

#include "../GameFixture.h"

namespace game::testing {
namespace {

class LowMemory : public GameFixture {};

// What the low-memory warning drops is read again when next needed: the
// game plays on, into the next level and back into the same one.
TEST_F(LowMemory, DroppedContentIsReadAgainAndTheGamePlaysOn) {
  Boot();
  Frames(30);
  Game().NextLevel();
  Frames(30);
  ASSERT_NE(Game().CurrentScenePrefab(), nullptr);
  // By name: the restart below destroys this instance.
  const std::string before = Game().CurrentScenePrefab()->Name();
  EXPECT_GT(runtime->OnLowMemory(), 0) << "some cached content is held by nothing once the first level is gone";
  EXPECT_EQ(runtime->OnLowMemory(), 0) << "nothing more to drop";
  Game().RestartLevel();
  Frames(30);
  ASSERT_NE(Game().CurrentScenePrefab(), nullptr);
  EXPECT_EQ(Game().CurrentScenePrefab()->Name(), before);
  Game().NextLevel();
  Frames(30);
  EXPECT_NE(Game().CurrentScenePrefab(), nullptr);
}

}  // namespace
}  // namespace game::testing
