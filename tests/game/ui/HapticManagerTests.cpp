#include <gtest/gtest.h>

#include <memory>

#include "../GameFixture.h"
#include "game/ui/HapticManager.h"

namespace game::testing {
namespace {

class HapticManagerTest : public GameFixture {
 protected:
  HapticManager& Haptic() { return *HapticManager::instance; }
  engine::SceneObject& Cross() { return runtime->Main().GetTransform().Find("Canvas/Settings/Haptics/Cross")->GetSceneObject(); }
  // What is on disk, looked at while the game runs.
  std::unique_ptr<engine::SettingsStore> Reread() {
    auto store = std::make_unique<engine::SettingsStore>(data.Path() / "settings.json");
    store->Inspect();
    return store;
  }
};

TEST_F(HapticManagerTest, FirstRunStoresHapticsOnAndHidesTheCross) {
  Boot();
  EXPECT_EQ(Reread()->GetInt("Haptic"), 1) << "written to disk";
  EXPECT_TRUE(runtime->Haptics().IsEnabled());
  EXPECT_FALSE(Cross().ActiveSelf());
}

TEST_F(HapticManagerTest, StoredChoiceIsAppliedAtStart) {
  struct Case {
    int stored;
    bool on;
  };
  // 1 is the one value here that means on: 2 and -1 are not zero and still read as off, so a plain
  // non-zero test would fail.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
    Reset();
    Boot({.settings = {{"Haptic", c.stored}}});
    EXPECT_EQ(runtime->Haptics().IsEnabled(), c.on) << c.stored;
    EXPECT_EQ(Cross().ActiveSelf(), !c.on) << c.stored;
    EXPECT_EQ(runtime->Settings().GetInt("Haptic"), c.stored) << "start-up does not rewrite a stored choice";
    // Asks for one pulse; with haptics off it must not be counted.
    Haptic().Haptic();
    EXPECT_EQ(runtime->Haptics().PulseCount(), c.on ? 1 : 0) << c.stored;
  }
}

TEST_F(HapticManagerTest, ButtonTogglesAndPersistsTheChoice) {
  Boot();
  engine::SceneObject& button = runtime->Main().GetTransform().Find("Canvas/Settings/Haptics")->GetSceneObject();
  ASSERT_TRUE(runtime->Ui().Click(button));
  EXPECT_EQ(Reread()->GetInt("Haptic"), 0);
  EXPECT_FALSE(runtime->Haptics().IsEnabled());
  EXPECT_TRUE(Cross().ActiveSelf());
  ASSERT_TRUE(runtime->Ui().Click(button));
  EXPECT_EQ(Reread()->GetInt("Haptic"), 1);
  EXPECT_TRUE(runtime->Haptics().IsEnabled());
  EXPECT_FALSE(Cross().ActiveSelf());
}

TEST_F(HapticManagerTest, UIShowsTheCrossWithoutChangingTheChoice) {
  Boot();
  // UI(true) shows the cross although haptics are on, so the picture can differ from the choice
  // until something sets it again.
  Haptic().UI(true);
  EXPECT_TRUE(Cross().ActiveSelf());
  EXPECT_TRUE(Haptic().GetActiveStatus());
  EXPECT_TRUE(runtime->Haptics().IsEnabled());
}

}  // namespace
}  // namespace game::testing
