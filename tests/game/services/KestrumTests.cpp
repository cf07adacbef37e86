#include "game/services/Kestrum.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "tests/support/TempFolder.h"

namespace {

using game::AnalyticsEvent;
using game::Kestrum;

class KestrumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Kestrum::Reset();
    file = folder / "analytics.jsonl";
    Kestrum::SetOutputFile(file);
    Kestrum::AddSink([this](const AnalyticsEvent& e) { seen.push_back(e); });
  }
  // The sink added in SetUp captures this fixture, so the shared client must not be left holding
  // it.
  void TearDown() override { Kestrum::Reset(); }

  TempFolder folder;
  std::filesystem::path file;
  std::vector<AnalyticsEvent> seen;
};

TEST_F(KestrumTest, EachCallIsOneLineAndOneSinkEventWithItsLevel) {
  Kestrum::LevelStarted(1);
  Kestrum::LevelCompleted(1);
  Kestrum::LevelFailed(2);
  Kestrum::Event("level_restarted", 2);
  Kestrum::Event("level_skipped", 4);
  Kestrum::Event("item_grabbed", 7);

  const std::vector<AnalyticsEvent> expected = {
      {"level_started", 1, {}},   {"level_completed", 1, {}}, {"level_failed", 2, {}},
      {"level_restarted", 2, {}}, {"level_skipped", 4, {}},   {"item_grabbed", 7, {}},
  };
  EXPECT_EQ(seen, expected);

  const std::vector<std::string> lines = TempFolder::Lines(file);
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json line = nlohmann::json::parse(lines[i]);
    // The expected object has no "parameters" key, so a line that carried an empty one would fail
    // here.
    EXPECT_EQ(line, (nlohmann::json{{"event", expected[i].type}, {"level", expected[i].level}})) << lines[i];
  }
  // Comparing parsed JSON ignores key order and spacing; this check pins the exact text of a line.
  EXPECT_EQ(lines[1], R"({"event":"level_completed","level":1})");
}

TEST_F(KestrumTest, ParametersAreWrittenOnlyWhenGiven) {
  Kestrum::Event("item_grabbed", 3, {{"item", "key"}});
  const std::vector<std::string> lines = TempFolder::Lines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"({"event":"item_grabbed","level":3,"parameters":{"item":"key"}})");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].parameters.at("item"), "key");
}

TEST_F(KestrumTest, FileIsAppendedAcrossRuns) {
  Kestrum::LevelStarted(1);
  // Setting the same path again must not truncate the file, or the first line would be lost and
  // the count would be 1.
  Kestrum::SetOutputFile(file);  // a second run with the same data folder
  Kestrum::LevelStarted(2);
  EXPECT_EQ(TempFolder::Lines(file).size(), 2u);
}

TEST_F(KestrumTest, RemovedSinkHearsNothingMore) {
  int other = 0;
  const int id = Kestrum::AddSink([&other](const AnalyticsEvent&) { ++other; });
  Kestrum::LevelStarted(1);
  Kestrum::RemoveSink(id);
  Kestrum::LevelStarted(2);
  EXPECT_EQ(other, 1);
  // The fixture's own sink stays attached, so removing one sink by its id must leave the others in
  // place.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(KestrumTest, UnwritableFileWarnsOnceAndSinksStillHear) {
  engine::Log::SetConsole(false);
  engine::LogCapture log;
  Kestrum::SetOutputFile(folder / "no-such-folder" / "analytics.jsonl");
  Kestrum::LevelStarted(1);
  Kestrum::LevelStarted(2);
  engine::Log::SetConsole(true);
  // The parent folder does not exist, so opening fails. Two events give one warning, not two,
  // while both still reach the sink.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.CountStartingWith((folder / "no-such-folder" / "analytics.jsonl").string() + ": cannot open"), 1);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(KestrumTest, ClientWritesNoDebugLines) {
  // The callers write the "Kestrum level …" lines; a second copy from here would double them in the trace.
  engine::Log::SetConsole(false);
  engine::LogCapture log;
  Kestrum::LevelCompleted(3);
  Kestrum::Event("level_skipped", 3);
  engine::Log::SetConsole(true);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
