#include "game/services/Attribution.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Log.h"
#include "game/services/AccountConfig.h"
#include "game/services/RecordingAttribution.h"
#include "tests/support/TempFolder.h"

namespace {

using game::Attribution;
using game::AttributionEvent;
using game::RecordingAttribution;

class AttributionTest : public ::testing::Test {
 protected:
  void SetUp() override { Attribution::SetCurrent(&recorder); }
  // The current facility is held by pointer, so it must let go of the recorder before this member
  // is destroyed.
  void TearDown() override { Attribution::SetCurrent(nullptr); }

  RecordingAttribution recorder;
  TempFolder folder;
};

TEST_F(AttributionTest, EventBuiltFromAConfiguredTokenIsTrackedEverywhere) {
  const game::AccountConfig config = game::AccountConfig::FromJson(
      nlohmann::json::parse(R"({ "attributionTokens": { "lvl10": "ab12cd", "lvl20": "x9y8z7" } })"), "ads.json");
  const AttributionEvent lvl10(config.AttributionToken("lvl10"));
  const AttributionEvent lvl20(config.AttributionToken("lvl20"));

  std::vector<AttributionEvent> seen;
  recorder.AddSink([&seen](const AttributionEvent& e) { seen.push_back(e); });
  recorder.SetOutputFile(folder / "attribution.jsonl");
  // The later level goes first, so the comparisons below also prove that call order is kept in the
  // list, sink and file.
  Attribution::Current().TrackEvent(lvl20);
  Attribution::Current().TrackEvent(lvl10);

  const std::vector<AttributionEvent> expected = {AttributionEvent("x9y8z7"), AttributionEvent("ab12cd")};
  EXPECT_EQ(recorder.Tracked(), expected);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(TempFolder::Lines(folder / "attribution.jsonl"),
            (std::vector<std::string>{R"({"token":"x9y8z7"})", R"({"token":"ab12cd"})"}));
}

TEST_F(AttributionTest, EventWithoutTokenIsRecordedWithAWarning) {
  engine::Log::SetConsole(false);
  engine::LogCapture log;
  // A default configuration holds no tokens, so the lookup gives an event without one. It is still
  // recorded, next to one warning.
  Attribution::Current().TrackEvent(AttributionEvent(game::AccountConfig{}.AttributionToken("lvl30")));
  engine::Log::SetConsole(true);
  EXPECT_EQ(recorder.Tracked().size(), 1u);
  EXPECT_EQ(log.CountStartingWith("attribution: an event without a token"), 1);
}

TEST_F(AttributionTest, CurrentFallsBackToTheBuiltInRecorder) {
  Attribution::SetCurrent(nullptr);
  EXPECT_NE(&Attribution::Current(), &recorder);
  Attribution::Current().TrackEvent(AttributionEvent("ab12cd"));
  EXPECT_TRUE(recorder.Tracked().empty());
}

}  // namespace
