// The data folder as a hostile program or an unlucky device leaves it: a FIFO, a device or a link
// at one of the store's names, a file far too large, a second instance of the game. None of them
// may hang the game, cost it its memory, write through a link or lose the player's progress.

#include "engine/platform/SettingsStore.h"

#include "tests/engine/platform/SettingsStoreTest.h"
#include "tests/support/FifoWatchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

bool IsFifo(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class DataFolder : public SettingsStoreTest {
 protected:
  std::filesystem::path Fifo(const std::string& name) {
    const std::filesystem::path path = dir / name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
    return path;
  }
  /// A file outside the data folder that a planted link points at; it must never change.
  std::filesystem::path Outside(const std::string& bytes) {
    const std::filesystem::path path = outside / "precious.txt";
    WriteFile(path, bytes);
    return path;
  }
  const std::string prefix = file.string() + ": ";
  TempFolder outsideDir;
  const std::filesystem::path outside = outsideDir.Path();
};

TEST_F(DataFolder, AFifoAsTheSettingsFileIsLeftAloneAndPlayGoesOnInMemory) {
  const auto fifo = Fifo("settings.json");
  RunWithoutBlocking({fifo}, [&] {
    engine::SettingsStore store(file);
    store.Load();
    EXPECT_TRUE(store.KeepsFileAsItIs());
    store.SetInt("Level", 3);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("Level"), 3);
  });
  EXPECT_TRUE(IsFifo(fifo)) << "never replaced";
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines()[0], prefix + "not a regular file (a FIFO); playing on in memory, the file is left as it is");
}

TEST_F(DataFolder, AFifoAtTheOldTemporaryNameNeverBlocksASave) {
  const auto fifo = Fifo("settings.json.tmp");
  RunWithoutBlocking({fifo}, [&] {
    engine::SettingsStore store(file);
    store.Load();
    store.SetInt("Level", 4);
    EXPECT_TRUE(store.Save());
  });
  EXPECT_EQ(ReadFile(file), "{\n  \"Level\": 4\n}\n");
  EXPECT_TRUE(IsFifo(fifo)) << "not ours to remove";
  EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

TEST_F(DataFolder, AFifoWhereTheDamagedCopyGoesIsLeftAloneAndNamed) {
  const auto fifo = Fifo("settings.json.corrupt");
  WriteFile(file, "{\"Level\": 14, \"Coin\"");
  RunWithoutBlocking({fifo}, [&] {
    engine::SettingsStore store(file);
    store.Load();
    EXPECT_TRUE(store.Entries().empty());
  });
  EXPECT_TRUE(IsFifo(fifo));
  ASSERT_EQ(log.Lines().size(), 2u) << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(log.Lines()[1], prefix + "could not keep a copy as " + fifo.string() +
                                ": a FIFO is there, not a regular file; it is left alone; reading as empty");
}

TEST_F(DataFolder, AFifoAtTheLockIsLeftAloneAndSavesStillWork) {
  const auto fifo = Fifo("settings.json.lock");
  RunWithoutBlocking({fifo}, [&] {
    engine::SettingsStore store(file);
    store.Load();
    store.SetInt("Level", 2);
    EXPECT_TRUE(store.Save());
  });
  EXPECT_TRUE(IsFifo(fifo));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{fifo.string() +
                                                  ": a FIFO is there, not a regular file; it is left alone; saves are "
                                                  "not guarded against a second instance of the game"});
}

TEST_F(DataFolder, ALinkToANeverEndingDeviceIsNotRead) {
  std::filesystem::create_symlink("/dev/zero", file);
  engine::SettingsStore store(file);
  store.Load();
  EXPECT_TRUE(store.KeepsFileAsItIs());
  EXPECT_EQ(log.Lines(), std::vector<std::string>{
                             prefix + "not a regular file (a device); playing on in memory, the file is left as it is"});
  EXPECT_TRUE(std::filesystem::is_symlink(file));
}

TEST_F(DataFolder, AFileOverTheCapIsSetAsideUnparsedAndKeptWhole) {
  // Valid JSON, even: past the cap the content is never looked at.
  std::string big = "{\"Level\": 7}";
  big += std::string(engine::SettingsStore::kMaxFileBytes + 1 - big.size(), ' ');
  WriteFile(file, big);
  engine::SettingsStore store(file);
  store.Load();
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_FALSE(store.KeepsFileAsItIs());
  EXPECT_EQ(ReadFile(file.string() + ".corrupt"), big);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{prefix + "larger than 64 KiB, so not a settings file; not read",
                                                   prefix + "kept it as " + file.string() + ".corrupt; reading as empty"}));
  store.SetInt("Level", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(ReadFile(file), "{\n  \"Level\": 1\n}\n");
}

TEST_F(DataFolder, AFileAtTheCapIsStillRead) {
  std::string full = "{\"Level\": 7}";
  full += std::string(engine::SettingsStore::kMaxFileBytes - full.size(), ' ');
  WriteFile(file, full);
  engine::SettingsStore store(file);
  store.Load();
  EXPECT_EQ(store.Entries(), (Entries{{"Level", 7}}));
  EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

TEST_F(DataFolder, AHugeNestedFileIsNeverParsed) {
  // Brackets cost the parser far more memory than their size; only the cap is ever read.
  {
    std::ofstream out(file, std::ios::binary);
    const std::string chunk(1 << 20, '[');
    for (int i = 0; i < 16; ++i) out << chunk;
  }
  engine::SettingsStore store(file);
  store.Load();
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_EQ(std::filesystem::file_size(file.string() + ".corrupt"), 16u << 20);
  ASSERT_EQ(log.Lines().size(), 2u) << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(log.Lines()[0], prefix + "larger than 64 KiB, so not a settings file; not read");
}

TEST_F(DataFolder, ALinkAtTheTemporaryNamesIsNeverWrittenThrough) {
  const auto precious = Outside("mine, not the game's");
  // The old fixed name, and the name the next save of this process would try first.
  std::filesystem::create_symlink(precious, dir / "settings.json.tmp");
  for (int n = 0; n < 4; ++n) {
    std::filesystem::create_symlink(precious, dir / ("settings.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n)));
  }
  engine::SettingsStore store(file);
  store.SetInt("Level", 5);
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadFile(precious), "mine, not the game's");
  EXPECT_EQ(ReadFile(file), "{\n  \"Level\": 5\n}\n");
  EXPECT_FALSE(std::filesystem::is_symlink(file));
}

TEST_F(DataFolder, ALinkAtTheDamagedCopyIsReplacedNotWrittenThrough) {
  const auto precious = Outside("mine, not the game's");
  std::filesystem::create_symlink(precious, dir / "settings.json.corrupt");
  WriteFile(file, "{\"Level\": ");
  engine::SettingsStore store(file);
  store.Load();
  EXPECT_EQ(ReadFile(precious), "mine, not the game's");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "settings.json.corrupt"));
  EXPECT_EQ(ReadFile(dir / "settings.json.corrupt"), "{\"Level\": ");
}

TEST_F(DataFolder, ALinkToAnOversizedFileIsSetAsideWithoutTouchingItsTarget) {
  const std::string big(engine::SettingsStore::kMaxFileBytes * 2, 'x');
  const auto target = Outside(big);
  std::filesystem::create_symlink(target, file);
  engine::SettingsStore store(file);
  store.Load();
  EXPECT_TRUE(std::filesystem::is_symlink(file.string() + ".corrupt")) << "the link is moved, not what it points to";
  EXPECT_EQ(ReadFile(target), big);
}

TEST_F(DataFolder, ASecondStoreOnTheFolderReadsButNeverSaves) {
  WriteFile(file, "{\"Level\": 6}");
  engine::SettingsStore first(file);
  first.Load();
  EXPECT_FALSE(first.LockedOut());

  engine::SettingsStore second(file);
  second.Load();
  EXPECT_TRUE(second.LockedOut());
  EXPECT_EQ(second.GetInt("Level"), 6) << "the second instance still shows the player's progress";
  second.SetInt("Level", 0);
  EXPECT_FALSE(second.Save());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             prefix + "the data folder is in use by another instance of the game (" + file.string() +
                                 ".lock is locked); this one plays on without saving",
                             prefix + "not saved: another instance of the game holds the data folder; playing on in memory"}));

  first.SetInt("Level", 7);
  EXPECT_TRUE(first.Save());
  EXPECT_EQ(ReadFile(file), "{\n  \"Level\": 7\n}\n");
}

TEST_F(DataFolder, AnOnlookerReadsWhileTheGameRunsAndChangesNothing) {
  engine::SettingsStore game(file);
  game.Load();
  game.SetInt("Level", 4);
  ASSERT_TRUE(game.Save());
  WriteFile(dir / "settings.json.tmp-1-0", "{\"Level\"");

  engine::SettingsStore onlooker(file);
  onlooker.Inspect();
  EXPECT_EQ(onlooker.Entries(), (Entries{{"Level", 4}}));
  EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
  EXPECT_FALSE(onlooker.Save());
  EXPECT_TRUE(std::filesystem::exists(dir / "settings.json.tmp-1-0")) << "another store's business";

  // A damaged file is reported, but setting it aside is for the store that owns the folder.
  WriteFile(file, "{\"Level\": ");
  engine::SettingsStore second(file);
  second.Inspect();
  EXPECT_TRUE(second.Entries().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.corrupt"));
}

TEST_F(DataFolder, TheLockGoesWithItsStore) {
  { engine::SettingsStore first(file); first.Load(); }
  engine::SettingsStore next(file);
  next.Load();
  EXPECT_FALSE(next.LockedOut());
  next.SetInt("Level", 1);
  EXPECT_TRUE(next.Save());
}

TEST_F(DataFolder, AnotherProcessHoldingTheFolderLocksThisOneOut) {
  // The child takes the lock, says so through the pipe, and waits until told to go.
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::SettingsStore store(file);
    store.Load();
    const char held = store.LockedOut() ? 'n' : 'y';
    if (::write(ready[1], &held, 1) != 1) _exit(2);
    // Held until the parent has looked (or gone: read then returns 0).
    char c;
    _exit(::read(go[0], &c, 1) < 0 ? 3 : 0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  {
    engine::SettingsStore store(file);
    store.Load();
    EXPECT_TRUE(store.LockedOut()) << "another process holds the folder";
    store.SetInt("Level", 3);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing was saved";
  ASSERT_EQ(::write(go[1], "x", 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);

  // Once it is gone, the folder is free again.
  engine::SettingsStore after(file);
  after.Load();
  EXPECT_FALSE(after.LockedOut());
}

TEST_F(DataFolder, ABackgroundSaveLeavesTheFrameAndLandsTheLatestContent) {
  engine::SettingsStore store(file);
  store.SetWriteInBackground(true);
  store.Load();
  for (int level = 1; level <= 20; ++level) {
    store.SetInt("Level", level);
    EXPECT_TRUE(store.Save());
  }
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ReadFile(file), "{\n  \"Level\": 20\n}\n");
  EXPECT_EQ(FolderListing(dir.Path()), (std::set<std::string>{"settings.json", "settings.json.lock"}));
  EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

TEST_F(DataFolder, ABackgroundSaveStillWaitingIsWrittenWhenTheStoreGoes) {
  {
    engine::SettingsStore store(file);
    store.SetWriteInBackground(true);
    store.SetInt("Coin", 300);
    EXPECT_TRUE(store.Save());
  }
  EXPECT_EQ(ReadFile(file), "{\n  \"Coin\": 300\n}\n");
}

TEST_F(DataFolder, ABackgroundSaveThatFailsIsToldOnTheMainThread) {
  const std::filesystem::path gone = dir / "gone" / "settings.json";
  std::filesystem::create_directory(gone.parent_path());
  engine::SettingsStore store(gone);
  store.SetWriteInBackground(true);
  store.Load();
  std::filesystem::remove(gone.parent_path() / "settings.json.lock");
  std::filesystem::remove(gone.parent_path());
  store.SetInt("Level", 2);
  EXPECT_TRUE(store.Save()) << "the write itself happens later";
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Lines(), std::vector<std::string>{gone.string() + ": could not save: cannot create a temporary file in " +
                                                  gone.parent_path().string() + ": No such file or directory"});
  // Saving works again once the folder is back.
  std::filesystem::create_directory(gone.parent_path());
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ReadFile(gone), "{\n  \"Level\": 2\n}\n");
}

}  // namespace
