#include "engine/platform/SettingsStore.h"

#include "tests/engine/platform/SettingsStoreTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

TEST_F(SettingsStoreTest, AbsentKeysReadZero) {
  engine::SettingsStore store(file);
  store.Load();
  EXPECT_EQ(store.GetInt("Level"), 0);
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_TRUE(store.Entries().empty());
  // A first launch has no file: that is not worth a warning.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.corrupt"));
}

TEST_F(SettingsStoreTest, SetOverwriteAndDelete) {
  engine::SettingsStore store(file);
  store.SetInt("Level", 3);
  store.SetInt("Level", 7);
  store.SetInt("Coin", 0);
  EXPECT_EQ(store.GetInt("Level"), 7);
  // A stored zero is a key that exists, unlike an absent one that also reads 0.
  EXPECT_TRUE(store.HasKey("Coin"));
  store.DeleteKey("Level");
  // Deleting a key that was never set must do nothing; the exact list below would show a stray
  // entry.
  store.DeleteKey("Never");
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_EQ(store.GetInt("Level"), 0);
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(store.Entries(), (Entries{{"Coin", 0}}));
}

TEST_F(SettingsStoreTest, SaveThenLoadInAnotherStoreRoundTrips) {
  const Entries written = {{"Coin", -25},
                           {"Haptic", 1},
                           {"Level", 12},
                           {"Max", std::numeric_limits<int>::max()},
                           {"Min", std::numeric_limits<int>::min()},
                           {"Zero", 0}};
  {
    // Gone before the reader comes, as a game is before its next start.
    engine::SettingsStore writer(file);
    for (const auto& [key, value] : written) writer.SetInt(key, value);
    ASSERT_TRUE(writer.Save());
  }

  engine::SettingsStore reader(file);
  reader.Load();
  EXPECT_EQ(reader.Entries(), written);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsStoreTest, DeletedKeyIsGoneFromTheFile) {
  engine::SettingsStore store(file);
  store.SetInt("Level", 2);
  store.SetInt("Coin", 40);
  ASSERT_TRUE(store.Save());
  store.DeleteKey("Coin");
  // The second Save must write the whole set anew; merging into the old file would bring "Coin"
  // back.
  ASSERT_TRUE(store.Save());

  engine::SettingsStore reader(file);
  reader.Load();
  EXPECT_EQ(reader.Entries(), (Entries{{"Level", 2}}));
}

TEST_F(SettingsStoreTest, FileIsSortedReadableJson) {
  engine::SettingsStore store(file);
  // Inserted out of order: the file must not depend on it.
  store.SetInt("Level", 3);
  store.SetInt("Haptic", 1);
  store.SetInt("Coin", 5);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadFile(file), "{\n  \"Coin\": 5,\n  \"Haptic\": 1,\n  \"Level\": 3\n}\n");

  engine::SettingsStore empty(dir / "empty.json");
  // A store with no keys still writes a file, and it holds an empty object rather than nothing.
  ASSERT_TRUE(empty.Save());
  EXPECT_EQ(ReadFile(dir / "empty.json"), "{}\n");
}

TEST_F(SettingsStoreTest, LoadReplacesUnsavedValues) {
  engine::SettingsStore store(file);
  store.SetInt("Level", 4);
  ASSERT_TRUE(store.Save());
  store.SetInt("Level", 9);
  store.SetInt("Coin", 1);
  store.Load();
  // Both kinds of unsaved change are gone: the 9 went back to 4, and "Coin", never saved,
  // vanished.
  EXPECT_EQ(store.Entries(), (Entries{{"Level", 4}}));
}

TEST_F(SettingsStoreTest, SaveLeavesOnlyTheFileAndItsLock) {
  engine::SettingsStore store(file);
  store.SetInt("Level", 1);
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FolderListing(dir.Path()), (std::set<std::string>{"settings.json", "settings.json.lock"}));
}

TEST_F(SettingsStoreTest, LeftoverTemporaryFromACrashIsIgnoredAndRemoved) {
  {
    engine::SettingsStore store(file);
    store.SetInt("Level", 5);
    ASSERT_TRUE(store.Save());
  }
  // What processes killed in the middle of their next Save() leave behind (the old name, and
  // the names saves use now).
  WriteFile(dir / "settings.json.tmp", "{\n  \"Level\": 6,\n  \"Co");
  WriteFile(dir / "settings.json.tmp-4242-0", "{\n  \"Level\": 6,\n  \"Co");

  engine::SettingsStore reader(file);
  reader.Load();
  EXPECT_EQ(reader.Entries(), (Entries{{"Level", 5}}));
  EXPECT_TRUE(log.Lines().empty());

  reader.SetInt("Level", 6);
  ASSERT_TRUE(reader.Save());
  EXPECT_EQ(FolderListing(dir.Path()), (std::set<std::string>{"settings.json", "settings.json.lock"}));
  EXPECT_EQ(ReadFile(file), "{\n  \"Level\": 6\n}\n");
}

TEST_F(SettingsStoreTest, CorruptFileIsSetAsideThenReplacedBySave) {
  // The closing brace is missing. Both pairs look readable, yet the store must take neither from a
  // file that does not parse.
  const std::string garbage = "{\"Level\": 14, \"Coin\": 3";
  WriteFile(file, garbage);
  engine::SettingsStore store(file);
  store.Load();
  EXPECT_TRUE(store.Entries().empty());

  store.SetInt("Level", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadFile(file), "{\n  \"Level\": 1\n}\n");
  // The player's old progress can still be recovered by hand.
  EXPECT_EQ(ReadFile(dir / "settings.json.corrupt"), garbage);
}

TEST_F(SettingsStoreTest, UnreadablePathWarnsAndReadsEmpty) {
  // A folder under the file's name gives a path that exists but has no bytes to read, even for
  // root.
  std::filesystem::create_directory(file);
  engine::SettingsStore store(file);
  store.SetInt("Level", 3);
  store.Load();
  // The 3 set before Load is dropped although the read failed.
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_EQ(log.Lines(), std::vector<std::string>{file.string() +
                                                  ": could not read: Is a directory; playing on in memory, the file is left as it is"});
  // Nothing was read, so there is nothing to set aside.
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.corrupt"));
}

}  // namespace
