// A settings file the store cannot read, or whose key names got damaged: the progress in it must
// never be lost to the next save.

#include "engine/platform/SettingsStore.h"

#include "tests/engine/platform/SettingsStoreTest.h"
#include "tests/engine/platform/UnreadableFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class UnreadableSettings : public SettingsStoreTest {};

TEST_F(UnreadableSettings, PermissionDeniedIsNeverReplaced) {
  const std::string progress = "{\n  \"Coin\": 700,\n  \"Level\": 7\n}\n";
  WriteFile(file, progress);
  {
    // The guard lives only in this block. It must be gone before ReadFile below, which needs the
    // permissions back.
    UnreadableFile unreadable(file);
    engine::SettingsStore store(file);
    store.Load();
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(store.KeepsFileAsItIs());
    // What the game does at start-up: store the haptics default and save.
    store.SetInt("Haptic", 1);
    // Memory holds only "Haptic" now, so a Save that went through would wipe out the 700 and the
    // 7.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("Haptic"), 1) << "play goes on in memory";
    // The folder is writable, so a temporary could have been made; its absence shows that Save
    // left none behind when it refused.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    const std::string prefix = file.string() + ": ";
    // One line comes from Load and one from Save, in that order; SetInt adds none.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               prefix + "could not open: Permission denied; playing on in memory, the file is left as it is",
                               prefix + "not saved: the file could not be read; playing on in memory, the file is left as it is"}));
  }
  EXPECT_EQ(ReadFile(file), progress);
  // A new store reads the old progress once the permissions are back, so the refusal did not harm
  // the file.
  engine::SettingsStore again(file);
  again.Load();
  EXPECT_EQ(again.GetInt("Level"), 7);
  EXPECT_EQ(again.GetInt("Coin"), 700);
}

TEST_F(UnreadableSettings, AFolderInPlaceOfTheFileIsLeftAlone) {
  std::filesystem::create_directory(file);
  // With a file inside, deleting or replacing the folder would be noticed.
  WriteFile(file / "keep.txt", "mine");
  engine::SettingsStore store(file);
  store.Load();
  EXPECT_TRUE(store.KeepsFileAsItIs());
  store.SetInt("Level", 3);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadFile(file / "keep.txt"), "mine");
  // Stops the test here if nothing was logged, since the next line reads the first element.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines()[0], file.string() + ": could not read: Is a directory; playing on in memory, the file is left as it is");
}

TEST_F(UnreadableSettings, AMissingFileIsAFreshInstallAndSaves) {
  engine::SettingsStore store(file);
  store.Load();
  // An absent file has nothing to protect, so saving stays allowed, unlike after a failed read.
  EXPECT_FALSE(store.KeepsFileAsItIs());
  store.SetInt("Level", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

TEST_F(UnreadableSettings, ADamagedKeyNameIsSetAsideNotSilentlyReset) {
  // One character of "Coin" is wrong but the JSON still parses, so only the list of known keys can
  // reveal the damage.
  const std::string damaged = "{\n  \"0oin\": 700,\n  \"Level\": 7\n}\n";
  WriteFile(file, damaged);
  engine::SettingsStore store(file);
  // Must come before Load, which checks the names as it reads.
  store.SetKnownKeys({"Coin", "Haptic", "Level"});
  store.Load();
  // Only the unknown entry is dropped; the intact "Level" stays usable.
  EXPECT_EQ(store.Entries(), (std::vector<std::pair<std::string, int>>{{"Level", 7}}));
  EXPECT_EQ(ReadFile(file.string() + ".corrupt"), damaged);
  const std::string prefix = file.string() + ": ";
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             prefix + "0oin: not a key this game writes (a damaged name?); its value 700 is set aside",
                             prefix + "kept a copy as " + file.string() + ".corrupt; dropped the bad entries"}));
}

TEST_F(UnreadableSettings, WithoutKnownKeysEveryKeyIsAccepted) {
  WriteFile(file, "{\"Anything\": 2}");
  engine::SettingsStore store(file);
  // SetKnownKeys was not called, so no name counts as damaged.
  store.Load();
  EXPECT_EQ(store.GetInt("Anything"), 2);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
