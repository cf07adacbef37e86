// A short seeded monkey soak over every catalogue level: nothing that must
// always hold breaks (scripts/soak.sh runs the long one).

#include "game/headless/Monkey.h"

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "tests/engine/platform/TempDir.h"

namespace game {
namespace {

TEST(MonkeySoak, ShortRunOverEveryLevelBreaksNothing) {
  engine::Log::SetConsole(false);
  TempDir data;
  Monkey::Options options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  options.dataDir = data.Path();
  options.seed = 15;
  options.frames = 1800;
  options.framesPerSession = 300;
  Monkey::Report report;
  std::string error;
  ASSERT_TRUE(Monkey::Run(options, report, error)) << error;
  EXPECT_EQ(report.frames, 1800);
  EXPECT_EQ(report.sessions, 6);
  EXPECT_GT(report.taps + report.drags + report.clicks, 0);
  EXPECT_GE(report.levelsPlayed.size(), 3u) << "each session starts on the next catalogue level";
  EXPECT_EQ(report.Breaks(), 0) << ::testing::PrintToString(report.firstBreaks);
}

}  // namespace
}  // namespace game
