// Stored progress a clumsy edit, an old build or a damaged disk may leave: the
// game clamps what does not fit, says so, and never loses what it cannot read.

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "../GameFixture.h"
#include "../../engine/platform/UnreadableFile.h"
#include "engine/ui/TextLabel.h"
#include "game/core/Coin.h"

namespace game::testing {
namespace {

// Gives the tests below the raw settings file, so they can plant text before Boot and compare the
// exact bytes afterwards.
class ProgressLimits : public GameFixture {
 protected:
  std::string Label() { return Ui().levelCountText->Text(); }
  std::filesystem::path SettingsFile() const { return data.Path() / "settings.json"; }
  // Must be called before Boot to have an effect on what is loaded. Binary mode keeps line ends as
  // given, and the stream closes on return, so the text is on disk before the game reads it.
  void WriteSettings(const std::string& text) {
    std::ofstream out(SettingsFile(), std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::string ReadSettings() const {
    std::ifstream in(SettingsFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// One stored level index, the index expected after the boot, and whether clamping it must be
// logged.
struct StoredLevelCase {
  const char* name;
  int stored;
  int index;
  bool warned;
};

class StoredLevel : public ProgressLimits, public ::testing::WithParamInterface<StoredLevelCase> {};

TEST_P(StoredLevel, IsClampedSoTheLabelAndTheLevelStaySound) {
  const StoredLevelCase& c = GetParam();
  BootOptions options;
  options.settings = {{"Level", c.stored}};
  Boot(options);
  EXPECT_EQ(Game().currentLevelIndex, c.index);
  // The label shows index + 1, which is why the limit is 2147483646 and not INT_MAX: the largest
  // label is then 2147483647 and the sum does not overflow.
  EXPECT_EQ(Label(), "Level " + std::to_string(c.index + 1));
  EXPECT_NE(Level(), nullptr) << "a level is built, the game is not stuck";
  EXPECT_EQ(log.CountStartingWith("Stored level index "), c.warned ? 1 : 0);
}

// The limit itself is accepted in silence; INT_MAX, one above it, is lowered with a warning.
// Negative values all end at 0.
const StoredLevelCase storedLevels[] = {
    {"Zero", 0, 0, false},
    {"Negative", -5, 0, true},
    {"Lowest", INT_MIN, 0, true},
    {"JustBelowTheLimit", GameManager::kMaxLevelIndex, GameManager::kMaxLevelIndex, false},
    {"Highest", INT_MAX, GameManager::kMaxLevelIndex, true},
};

// The names become part of the test names, so GoogleTest needs them to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Progress, StoredLevel, ::testing::ValuesIn(storedLevels),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ProgressLimits, TheIndexStopsAtItsLimitInsteadOfWrapping) {
  BootOptions options;
  options.settings = {{"Level", GameManager::kMaxLevelIndex}};
  Boot(options);
  // Completing a level at the limit leaves the index where it is, so the same level number comes
  // up again and the step is logged once.
  Game().LevelCompleted();
  EXPECT_EQ(Game().currentLevelIndex, GameManager::kMaxLevelIndex);
  EXPECT_EQ(runtime->Settings().GetInt("Level"), GameManager::kMaxLevelIndex);
  EXPECT_EQ(log.CountStartingWith("Level index 2147483646 is at its limit"), 1);
}

// Coins stored before the win, coins expected after it, and whether reaching the limit must be
// logged.
struct CoinCase {
  const char* name;
  int stored;
  int afterWin;
  bool warned;
};

class CoinsOnAWin : public ProgressLimits, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinsOnAWin, AreAddedToWhatIsStoredAndStopAtTheLimit) {
  const CoinCase& c = GetParam();
  BootOptions options;
  options.settings = {{"Coin", c.stored}};
  Boot(options);
  Game().LevelCompleted();
  EXPECT_EQ(Coin::Get(runtime->Settings()), c.afterWin);
  engine::SettingsStore reread(SettingsFile());
  reread.Inspect();
  EXPECT_EQ(reread.GetInt("Coin"), c.afterWin) << "what is saved";
  EXPECT_EQ(log.CountStartingWith("Coins: "), c.warned ? 1 : 0);
}

// The negative case expects no warning because only lines starting with "Coins: " are counted; its
// own message starts with "Stored coins" and is checked in the next test.
const CoinCase coinCases[] = {
    {"None", 0, 100, false},
    {"SomeAlready", 700, 800, false},
    {"NearTheLimit", INT_MAX - 50, INT_MAX, true},
    {"AtTheLimit", INT_MAX, INT_MAX, true},
    {"NegativeReadsAsZero", -40, 100, false},
};

INSTANTIATE_TEST_SUITE_P(Progress, CoinsOnAWin, ::testing::ValuesIn(coinCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ProgressLimits, NegativeStoredCoinsAreReportedAndShownAsZero) {
  BootOptions options;
  options.settings = {{"Coin", -40}};
  Boot(options);
  EXPECT_EQ(Ui().coinText->Text(), "0");
  EXPECT_TRUE(log.Contains("Stored coins -40 are below 0; counting from 0"));
}

TEST_F(ProgressLimits, AnUnreadableSettingsFileIsNeverOverwritten) {
  const std::string progress = "{\n  \"Coin\": 700,\n  \"Level\": 7\n}\n";
  WriteSettings(progress);
  {
    // Stays in place for the whole block, so both the load at boot and the saves below meet a file
    // that cannot be opened.
    UnreadableFile unreadable(SettingsFile());
    BootOptions options;
    options.runFirstFrame = false;
    Boot(options);
    Frames(3);
    // Whatever happens in play is kept in memory.
    Game().LevelCompleted();
    // The count runs from 0 to 1 and not from 7 to 8, because the stored level was never read.
    EXPECT_EQ(Game().currentLevelIndex, 1);
    runtime->Save();
    // The runtime is destroyed while the file is still unreadable, so anything written during
    // shutdown is covered too. Only after the block can the file be read for the comparison.
    runtime.reset();
  }
  EXPECT_EQ(ReadSettings(), progress);
  EXPECT_GE(log.CountStartingWith(SettingsFile().string() + ": could not open: Permission denied"), 1);
}

TEST_F(ProgressLimits, ADamagedKeyNameKeepsACopyInsteadOfSilentlyResetting) {
  // This is still valid JSON with one wrong letter in a key, so parsing succeeds and the level
  // survives; only the unknown key gives the damage away.
  const std::string damaged = "{\n  \"0oin\": 700,\n  \"Level\": 7\n}\n";
  WriteSettings(damaged);
  Boot();
  EXPECT_EQ(Game().currentLevelIndex, 7);
  std::ifstream copy(SettingsFile().string() + ".corrupt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), std::istreambuf_iterator<char>()), damaged);
  EXPECT_EQ(log.CountStartingWith(SettingsFile().string() + ": 0oin: not a key this game writes"), 1);
}

}  // namespace
}  // namespace game::testing
