// Crash safety: a child process (tests/tools/settings_writer.cpp) saves in a loop and is killed
// with SIGKILL at a random moment; the file it leaves must read back whole and hold the last save
// it reported, or the one it was in the middle of.
//
// SIGKILL loses the process, not the page cache, so this shows the write-and-rename order is
// right; it cannot show the fsyncs protect against a power cut.
//
// The long run is off by default; `scripts/soak.sh --kill N` runs it for N cycles (it sets
// RAGNAP_KILL_CYCLES and picks SettingsStoreCrash.KillDuringSaveSoak).

#include "engine/platform/SettingsStore.h"

#include "engine/platform/Log.h"
#include "tests/engine/platform/EmulatedCommand.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Must match the writer: Counter plus Filler00..Filler47, all equal.
constexpr int writerFillerCount = 48;
// Longest random wait before the kill. A save (two fsyncs) takes about half a millisecond on the
// build machine, so most runs die mid-loop after several saves; a wait of 0 kills it at once.
constexpr int maxLifeMicroseconds = 8000;

const std::filesystem::path writerBinary = std::filesystem::path(RAGNAP_BINARY_DIR) / "tests" / "settings_writer";

/// What the writer printed before it died.
struct WriterReport {
  std::optional<int> ready;
  std::optional<int> lastDone;
  std::vector<std::string> unexpected;
};

void ParseLine(const std::string& line, WriterReport& report) {
  int value = 0;
  char tail = 0;
  if (std::sscanf(line.c_str(), "ready %d%c", &value, &tail) == 1) {
    report.ready = value;
  } else if (std::sscanf(line.c_str(), "done %d%c", &value, &tail) == 1) {
    if (report.lastDone && value != *report.lastDone + 1) report.unexpected.push_back("out of order: " + line);
    report.lastDone = value;
  } else {
    report.unexpected.push_back(line);
  }
}

/// Reads lines from `fd` into `report` until `stop` says so, the pipe closes, or 10 s pass.
template <typename Stop>
void ReadLines(int fd, std::string& pending, WriterReport& report, Stop stop) {
  char buffer[4096];
  while (!stop()) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) {
      report.unexpected.push_back("no output for 10 s");
      return;
    }
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      ParseLine(pending.substr(0, end), report);
      pending.erase(0, end + 1);
    }
  }
}

/// Starts the writer on `file`, lets it run `lifeMicroseconds` after it has loaded (or, with
/// `afterFirstSave`, after its first save is done), kills it. With `background` the writer saves
/// through the store's writer thread.
WriterReport RunAndKill(const std::filesystem::path& file, int lifeMicroseconds, bool afterFirstSave, bool background) {
  WriterReport report;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    report.unexpected.push_back("pipe2 failed");
    return report;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // A cross build's writer runs under the same emulator as the tests.
  std::vector<std::string> words = EmulatedCommand(writerBinary.string());
  words.push_back(file.string());
  if (background) words.push_back("--background");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawnError = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawnError != 0) {
    ::close(fds[0]);
    report.unexpected.push_back("posix_spawn failed: " + std::to_string(spawnError));
    return report;
  }

  std::string pending;
  // The clock starts once the old file is loaded, so every kill lands in the save loop.
  ReadLines(fds[0], pending, report, [&] { return report.ready.has_value() || !report.unexpected.empty(); });
  // On a loaded machine (or under a sanitizer) one save can outlast the
  // longest life; waiting for the first one keeps half the kills inside the
  // save loop, at a random point of a later save.
  if (afterFirstSave) {
    ReadLines(fds[0], pending, report, [&] { return report.lastDone.has_value() || !report.unexpected.empty(); });
  }
  if (lifeMicroseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(lifeMicroseconds));
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ReadLines(fds[0], pending, report, [] { return false; });
  ::close(fds[0]);
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
    report.unexpected.push_back("writer ended on its own, status " + std::to_string(status));
  }
  return report;
}

/// Reads the file independently of the store: it must be one whole version, every filler equal
/// to the counter. Returns the counter, or nullopt (with a failure recorded) when it is not.
std::optional<int> ReadWholeVersion(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("Counter") || !root["Counter"].is_number_integer()) {
    ADD_FAILURE() << "not a whole settings file:\n" << text;
    return std::nullopt;
  }
  const int counter = root["Counter"].get<int>();
  for (int i = 0; i < writerFillerCount; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "Filler%02d", i);
    if (!root.contains(key) || root[key] != counter) {
      ADD_FAILURE() << "mixed versions: Counter " << counter << " but " << key << " " << root.value(key, -1);
      return std::nullopt;
    }
  }
  return counter;
}

void KillWhileSavingRepeatedly(int cycles) {
  ASSERT_TRUE(std::filesystem::exists(writerBinary))
      << writerBinary << " is missing; build the settings_writer target";
  TempFolder dir;
  const std::filesystem::path file = dir / "settings.json";
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> life(0, maxLifeMicroseconds);
  SCOPED_TRACE("seed " + std::to_string(seed));

  int onDisk = 0;  // What the last check found; the next writer must start from it.
  int killedBeforeAnySave = 0;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    // Every other pair of cycles saves from the writer thread: the same crash safety, or not.
    const WriterReport report =
        RunAndKill(file, life(random), /*afterFirstSave=*/cycle % 2 == 1, /*background=*/cycle % 4 >= 2);
    ASSERT_TRUE(report.unexpected.empty()) << "cycle " << cycle << ": " << ::testing::PrintToString(report.unexpected);
    ASSERT_EQ(report.ready, onDisk) << "cycle " << cycle << ": the writer loaded something else";
    if (!report.lastDone) ++killedBeforeAnySave;
    // The last reported save, or if none, what it started from; one more may have been renamed
    // into place before the kill without being reported.
    const int lowest = report.lastDone.value_or(onDisk);

    if (!std::filesystem::exists(file)) {
      ASSERT_EQ(lowest, 0) << "cycle " << cycle << ": the file vanished";
      continue;
    }
    const std::optional<int> counter = ReadWholeVersion(file);
    ASSERT_TRUE(counter.has_value()) << "cycle " << cycle;
    ASSERT_GE(*counter, lowest) << "cycle " << cycle << ": older than the last reported save";
    ASSERT_LE(*counter, lowest + 1) << "cycle " << cycle;

    // The store itself must agree, silently.
    engine::LogCapture log;
    engine::SettingsStore store(file);
    store.Load();
    ASSERT_EQ(store.GetInt("Counter"), *counter);
    ASSERT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    onDisk = *counter;
  }
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt"));
  // A kill in the middle of a save leaves its temporary file; the next store removes it.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "settings.json" || name == "settings.json.lock") << "left behind: " << name;
  }
  ::testing::Test::RecordProperty("saves", onDisk);
  ::testing::Test::RecordProperty("killedBeforeAnySave", killedBeforeAnySave);
  // Every cycle checked above: none lost its save, left an unreadable file or one older than the
  // last reported save (each is an assertion that stops the run).
  std::printf("kill soak: %d cycles, seed %u, %d saves survived in order, %d kills before any save, "
              "0 lost saves, 0 unreadable files, 0 files older than the last reported save\n",
              cycles, seed, onDisk, killedBeforeAnySave);
}

TEST(SettingsStoreCrash, KillDuringSaveLeavesLastOrNextVersion) { KillWhileSavingRepeatedly(200); }

// The long run: RAGNAP_KILL_CYCLES cycles (scripts/soak.sh --kill N); skipped without it.
TEST(SettingsStoreCrash, KillDuringSaveSoak) {
  const char* cycles = std::getenv("RAGNAP_KILL_CYCLES");
  if (!cycles) GTEST_SKIP() << "set RAGNAP_KILL_CYCLES (scripts/soak.sh --kill N)";
  KillWhileSavingRepeatedly(std::atoi(cycles));
}

}  // namespace
