/*
 * Exercises the haptics switch and the recorder that stands in for a motor. Pulses enter through
 * Haptics::Current(), which the fixture points at its own recorder; those let through are counted
 * and passed to a sink that fills the felt list, while those blocked only raise the silenced
 * count.
 */
#include "game/services/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/services/HapticPulse.h"
#include "game/services/RecordingHaptics.h"

namespace {

using game::HapticPulse;
using game::Haptics;
using game::RecordingHaptics;

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Haptics::SetCurrent(&recorder);
    recorder.AddSink([this](const HapticPulse& p) { felt.push_back(p); });
  }
  // The recorder is a fixture member, so the current pointer must be cleared before it goes away.
  void TearDown() override { Haptics::SetCurrent(nullptr); }

  RecordingHaptics recorder;
  std::vector<HapticPulse> felt;
};

TEST_F(HapticsTest, SwitchSilencesEveryPulseWhileOff) {
  EXPECT_TRUE(Haptics::Current().IsEnabled()) << "on until switched off";
  Haptics::Current().Play(Haptics::Pattern::Success);
  Haptics::Current().Play(Haptics::Pattern::Success);
  Haptics::Current().SetEnabled(false);
  Haptics::Current().Play(Haptics::Pattern::Success);
  Haptics::Current().SetEnabled(true);
  Haptics::Current().Play(Haptics::Pattern::Success);

  // Four plays were made with the switch off for the third alone, which leaves 3 pulses and 1
  // silenced.
  EXPECT_EQ(recorder.PulseCount(), 3);
  EXPECT_EQ(recorder.SilencedCount(), 1);
  EXPECT_EQ(felt.size(), 3u);
  EXPECT_EQ(felt[0].ToJson(), (nlohmann::json{{"pattern", "success"}}));
}

TEST_F(HapticsTest, ResetZeroesCountsAndSwitchesBackOn) {
  recorder.SetEnabled(false);
  recorder.Play(Haptics::Pattern::Success);
  recorder.Reset();
  EXPECT_TRUE(recorder.IsEnabled());
  EXPECT_EQ(recorder.SilencedCount(), 0);
  recorder.Play(Haptics::Pattern::Success);
  EXPECT_EQ(recorder.PulseCount(), 1);
  // The sink added in SetUp is gone, so a pulse played after Reset is counted but not heard.
  EXPECT_TRUE(felt.empty()) << "sinks are dropped by Reset";
}

TEST_F(HapticsTest, CurrentFallsBackToTheBuiltInRecorder) {
  Haptics::SetCurrent(nullptr);
  EXPECT_NE(&Haptics::Current(), &recorder);
  Haptics::Current().Play(Haptics::Pattern::Success);
  EXPECT_EQ(recorder.PulseCount(), 0);
}

}  // namespace
