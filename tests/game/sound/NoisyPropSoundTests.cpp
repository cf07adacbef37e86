#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../props/NoisyProps.h"
#include "../props/PropsFixture.h"
#include "engine/audio/Audio.h"
#include "game/props/disturbances/Clock.h"
#include "game/props/disturbances/MobilePhone.h"
#include "game/props/disturbances/VacuumCleaner.h"

namespace game::testing {
namespace {

class NoisyPropSoundTest : public PropsFixture {
 protected:
  struct Prop {
    const char* name;
    const char* json;
    const char* sound;
    std::function<void(engine::SceneObject&, Emoji&)> wire;
    std::function<void(engine::SceneObject&)> silence;
  };
  std::vector<Prop> All() {
    auto bone = [this] { return &Toucher("Foot.R", "Bone"); };
    auto hand = [this] { return &Toucher("Hand", "Bone"); };
    return {
        {"clock", kClock, "ring", [](engine::SceneObject& o, Emoji& e) { o.GetComponent<Clock>()->emoji = &e; },
         [bone](engine::SceneObject& o) { o.GetComponent<Clock>()->OnContactEnter(TouchBy(*bone())); }},
        {"phone", kPhone, "ring", [](engine::SceneObject& o, Emoji& e) { o.GetComponent<MobilePhone>()->emoji = &e; },
         [hand](engine::SceneObject& o) { o.GetComponent<MobilePhone>()->OnTriggerEnter(*hand()); }},
        {"cleaner", kCleaner, "hum",
         [](engine::SceneObject& o, Emoji& e) { o.GetComponentInChildren<VacuumCleaner>()->emoji = &e; },
         [bone](engine::SceneObject& o) { o.GetComponentInChildren<VacuumCleaner>()->OnTriggerEnter(*bone()); }},
    };
  }
  bool Sounding(const char* sound) {
    const auto loops = runtime->Audio().Loops();
    return std::find(loops.begin(), loops.end(), sound) != loops.end();
  }
};

// The noise rides on the shake: it begins with it and ends when the prop is
// silenced, when the level is lost around it, or when the level goes.
TEST_F(NoisyPropSoundTest, TheNoiseStopsWhenSilencedWhenTheLevelEndsAndWhenItIsReplaced) {
  enum class End { Silenced, SilencedBeforeTheStage, LevelLost, LevelReplaced };
  for (const Prop& p : All()) {
    for (End end : {End::Silenced, End::SilencedBeforeTheStage, End::LevelLost, End::LevelReplaced}) {
      Reset();
      Boot();
      std::vector<std::string> heard;
      runtime->Audio().AddSink([&](const engine::SoundPlay& s) { heard.push_back(s.name); });
      // The noise has to begin without a started stage too, so this case leaves the stage out and
      // otherwise runs like Silenced.
      if (end != End::SilencedBeforeTheStage) StartStage();
      engine::SceneObject& prop = Spawn(p.json);
      p.wire(prop, Bubble());
      Frame();
      SCOPED_TRACE(std::string(p.name) + " " + std::to_string(static_cast<int>(end)));
      ASSERT_TRUE(Sounding(p.sound));
      EXPECT_EQ(std::count(heard.begin(), heard.end(), p.sound), 1);
      switch (end) {
        case End::Silenced:
        case End::SilencedBeforeTheStage: p.silence(prop); break;
        case End::LevelLost: Ui().OnLevelFailed(); break;
        case End::LevelReplaced: Game().RestartLevel(); break;
      }
      // A prop that began its noise again would do so within these frames; the count below would
      // then be 2 even if the loop had stopped once more.
      Frames(2);
      EXPECT_FALSE(Sounding(p.sound));
      EXPECT_EQ(std::count(heard.begin(), heard.end(), p.sound), 1) << "heard once, not started again";
    }
  }
}

TEST_F(NoisyPropSoundTest, WithSoundOffTheNoiseIsWantedButNotHeard) {
  Boot({.settings = {{"Sound", 0}}});
  std::vector<std::string> heard;
  runtime->Audio().AddSink([&](const engine::SoundPlay& s) { heard.push_back(s.name); });
  StartStage();
  // No emoji is wired to this clock: its ring begins and ends without one.
  engine::SceneObject& prop = Spawn(kClock);
  Frame();
  EXPECT_TRUE(Sounding("ring"));
  EXPECT_TRUE(heard.empty());
  prop.GetComponent<Clock>()->OnContactEnter(TouchBy(Toucher("Foot.R", "Bone")));
  Frames(2);
  EXPECT_FALSE(Sounding("ring"));
}

}  // namespace
}  // namespace game::testing
