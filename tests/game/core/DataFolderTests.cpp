// The game on a data folder where every file it keeps is a FIFO: it must start, play and
// finish a level, keeping everything in memory, and leave each FIFO as it found it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "game/core/Coin.h"
#include "tests/support/FifoWatchdog.h"

namespace game::testing {
namespace {

class DataFolderGame : public GameFixture {};

TEST_F(DataFolderGame, FifosAtEveryFileItKeepsNeverHangItAndAreLeftAlone) {
  std::vector<std::filesystem::path> fifos;
  for (const char* name : {"settings.json", "settings.json.tmp", "settings.json.corrupt", "analytics.jsonl",
                           "attribution.jsonl"}) {
    fifos.push_back(data.Path() / name);
    ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0644), 0) << name;
  }
  RunWithoutBlocking(fifos, [&] {
    Boot();
    Game().LevelCompleted();
    Frames(10);
    runtime->Save();
  });
  ASSERT_TRUE(runtime);
  EXPECT_EQ(Coin::Get(runtime->Settings()), 100) << "play goes on in memory";
  for (const auto& fifo : fifos) {
    struct stat st {};
    EXPECT_TRUE(::lstat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << fifo << " was replaced";
  }
  for (const char* file : {"analytics.jsonl", "attribution.jsonl"}) {
    EXPECT_EQ(log.CountStartingWith((data.Path() / file).string() + ": "), 1)
        << file << ":\n" << ::testing::PrintToString(log.Lines());
  }
  // The refusal at start, then one line for every save the game tries (the
  // level change, the haptics and shop choices, the app's own at the end).
  const std::string settings = (data.Path() / "settings.json").string() + ": ";
  EXPECT_EQ(log.CountStartingWith(settings + "not a regular file (a FIFO)"), 1) << ::testing::PrintToString(log.Lines());
  EXPECT_GE(log.CountStartingWith(settings + "not saved: "), 2) << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(log.CountStartingWith(settings),
            1 + log.CountStartingWith(settings + "not saved: ")) << ::testing::PrintToString(log.Lines());
}

// The window's way to save: the level change hands the write to the store's thread, and the
// app's own save at the end waits for it, so the progress is on disk once the game is gone.
TEST_F(DataFolderGame, SavingInTheBackgroundKeepsEveryLevelChange) {
  engine::Log::SetConsole(false);
  GameOptions options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  options.dataDir = data.Path();
  options.saveInBackground = true;
  std::string error;
  runtime = GameRuntime::Create(std::move(options), error);
  ASSERT_TRUE(runtime) << error;
  Frame();
  for (int i = 0; i < 3; ++i) {
    Game().LevelCompleted();
    Frame();
  }
  runtime->Save();
  runtime.reset();
  engine::SettingsStore disk(data.Path() / "settings.json");
  disk.Load();
  EXPECT_EQ(disk.GetInt("Level"), 3);
  EXPECT_EQ(disk.GetInt("Coin"), 500) << "three wins, and the chest the third one fills";
  EXPECT_EQ(log.CountStartingWith((data.Path() / "settings.json").string()), 0) << ::testing::PrintToString(log.Lines());
}

}  // namespace
}  // namespace game::testing
