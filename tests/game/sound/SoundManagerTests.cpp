#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "engine/audio/Audio.h"
#include "game/sound/SoundManager.h"

namespace game::testing {
namespace {

class SoundManagerTest : public GameFixture {
 protected:
  /// Boots with `stored` as the "Sound" key (none: absent), listening from before the first frame.
  void BootListening(std::optional<int> stored, AdvertFill adverts = BootOptions{}.adverts) {
    BootOptions options;
    if (stored) options.settings = {{"Sound", *stored}};
    options.adverts = adverts;
    options.beforeFirstFrame = [this](GameRuntime& r) {
      // A limb settling onto the floor may thump at any time; the rest is what these tests drive.
      r.Audio().AddSink([this](const engine::SoundPlay& p) {
        if (p.name != "thump") heard.push_back(p.name);
      });
    };
    Boot(options);
  }
  engine::SceneObject& Cross() {
    return runtime->Main().GetTransform().Find("Canvas/Settings/SoundSlot/Cross")->GetSceneObject();
  }
  engine::SceneObject& Button() { return runtime->Main().GetTransform().Find("Canvas/Settings/SoundSlot")->GetSceneObject(); }
  // What is on disk, looked at while the game runs.
  std::unique_ptr<engine::SettingsStore> Reread() {
    auto store = std::make_unique<engine::SettingsStore>(data.Path() / "settings.json");
    store->Inspect();
    return store;
  }

  std::vector<std::string> heard;
};

TEST_F(SoundManagerTest, TheStoredChoiceDecidesWhetherAnythingIsHeard) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  // With no key the sound is on, the same as a stored 1. The key must still be absent afterwards,
  // which shows the default is not written back.
  for (const Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}}) {
    Reset();
    heard.clear();
    BootListening(c.stored);
    const std::string name = c.stored ? std::to_string(*c.stored) : "absent";
    StartStage();
    Ui().OnLevelCompleted();
    Frames(5);
    EXPECT_EQ(runtime->Audio().IsEnabled(), c.on) << name;
    EXPECT_EQ(Cross().ActiveSelf(), !c.on) << name;
    EXPECT_EQ(runtime->Settings().HasKey("Sound"), c.stored.has_value()) << name << ": start-up writes nothing";
    const std::vector<std::string> expected{"music", "win", "coin"};
    EXPECT_EQ(heard, c.on ? expected : std::vector<std::string>{}) << name;
    EXPECT_EQ(runtime->Audio().Loops(), std::vector<std::string>{"music"}) << name << ": wanted, heard or not";
  }
}

TEST_F(SoundManagerTest, TheButtonTogglesPersistsAndSilencesAtOnce) {
  BootListening(std::nullopt);
  ASSERT_TRUE(runtime->Ui().Click(Button()));
  EXPECT_EQ(Reread()->GetInt("Sound"), 0);
  EXPECT_FALSE(runtime->Audio().IsEnabled());
  EXPECT_TRUE(Cross().ActiveSelf());
  heard.clear();
  StartStage();
  Ui().OnLevelCompleted();
  EXPECT_TRUE(heard.empty()) << heard.front();
  ASSERT_TRUE(runtime->Ui().Click(Button()));
  EXPECT_EQ(Reread()->GetInt("Sound"), 1);
  EXPECT_TRUE(runtime->Audio().IsEnabled());
  EXPECT_FALSE(Cross().ActiveSelf());
  // The music was heard at the start and resumes, which is no new sound;
  // the press that switched the sound on is heard.
  EXPECT_EQ(heard, std::vector<std::string>{"button"});
  EXPECT_EQ(runtime->Audio().Loops(), std::vector<std::string>{"music"});
}

TEST_F(SoundManagerTest, AFullScreenAdvertSilencesTheGameAndLeavesThePlayersChoiceAfter) {
  // Both choices are tried because the end of the advert must not switch the sound on for a player
  // who had it off.
  for (const bool on : {true, false}) {
    Reset();
    heard.clear();
    AdvertFill fill;  // the player closes it
    BootListening(on ? 1 : 0, fill);
    StartStage();
    Game().SkipLevel();
    Frame();
    ASSERT_TRUE(TQAdvertisementManager::Instance().IsShowing());
    EXPECT_TRUE(runtime->Audio().IsSuspended());
    // Compares sizes instead of expecting an empty list, as sounds from before the advert may
    // already be in heard.
    const size_t before = heard.size();
    engine::Audio::Current().Play("grab");
    EXPECT_EQ(heard.size(), before) << "nothing is heard over the advert";
    // The advert's countdown has to run out before Close is expected to succeed; the half second
    // is margin.
    Seconds(fill.countdownSeconds + 0.5f);
    ASSERT_TRUE(TQAdvertisementManager::Instance().Close());
    Frames(3);
    EXPECT_FALSE(runtime->Audio().IsSuspended());
    EXPECT_EQ(runtime->Audio().IsEnabled(), on) << "the advert leaves the switch as the player set it";
    heard.clear();
    engine::Audio::Current().Play("grab");
    EXPECT_EQ(heard, on ? std::vector<std::string>{"grab"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace game::testing
