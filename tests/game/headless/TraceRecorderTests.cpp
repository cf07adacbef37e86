// The trace file a headless run leaves: every line parses, whatever bytes the
// outside input held.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"
#include "game/headless/HeadlessRunner.h"
#include "tests/engine/platform/EmulatedCommand.h"
#include "tests/support/TempFolder.h"

// POSIX leaves it to the program to declare this. It stays outside the namespaces, since inside
// one it would name a different variable.
extern char** environ;

namespace game {
namespace {

using nlohmann::json;

// Binary mode puts the bytes on disk unchanged. The stream closes on return, so the content is
// complete before a run opens the file.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that does not exist yet gives an empty list, which lets the polling loop below start
// before the trace is there. A last line without a newline is returned as well.
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Builds the script directly, without going through Script::Parse.
Script FramesOnly(int frames) {
  Script script;
  ScriptStep step;
  step.kind = ScriptStep::Kind::Frames;
  step.frames = frames;
  script.steps.push_back(step);
  return script;
}

struct BadByteCase {
  const char* name;
  /// Which outside file holds the byte.
  enum class Where { Settings, RemoteConfig } where;
  std::string bytes;
};

// Byte 0xff never occurs in UTF-8, and 0xe9 opens a three-byte sequence that the quote after it
// cuts short. A hex escape swallows every hex digit that follows, so a new case must not put a
// letter from a to f or a digit right after the byte.
const BadByteCase badBytes[] = {
    {"SettingsKey", BadByteCase::Where::Settings, "{\"Lev\xff\": 3}"},
    {"SettingsLatin1", BadByteCase::Where::Settings, "{\"Caf\xe9\": 1}"},
    {"RemoteConfigKey", BadByteCase::Where::RemoteConfig, "{\"level_index_value\xff\": \"0\"}"},
};

class TraceWithBadBytes : public ::testing::TestWithParam<BadByteCase> {};

TEST_P(TraceWithBadBytes, EveryLineParsesAndTheWarningIsKept) {
  const BadByteCase& c = GetParam();
  engine::Log::SetConsole(false);
  TempFolder dir;
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  RunnerOptions options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  options.dataDir = data;
  options.tracePath = dir / "trace.jsonl";
  if (c.where == BadByteCase::Where::Settings) {
    WriteFile(data / "settings.json", c.bytes);
  } else {
    options.remoteConfig = dir / "remote.json";
    WriteFile(options.remoteConfig, c.bytes);
  }
  std::string error;
  ASSERT_EQ(HeadlessRunner::Run(FramesOnly(3), options, error), 0) << error;

  const auto lines = Lines(options.tracePath);
  ASSERT_FALSE(lines.empty());
  bool warned = false;
  for (const std::string& line : lines) {
    EXPECT_TRUE(engine::IsValidUtf8(line)) << line;
    const json parsed = json::parse(line, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << line;
    if (parsed["kind"] == "log" && parsed["level"] == "warning" &&
        parsed["text"].get<std::string>().find("\xEF\xBF\xBD") != std::string::npos)
      warned = true;
  }
  EXPECT_TRUE(warned) << "the warning quoting the bad byte is in the trace, with the byte replaced";
  EXPECT_EQ(json::parse(lines.back())["kind"], "final");
}

INSTANTIATE_TEST_SUITE_P(Trace, TraceWithBadBytes, ::testing::ValuesIn(badBytes),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });


// A trace that cannot be written is a run whose record is lost: it must not pass for a good one.
TEST(TraceFile, ThatCannotBeWrittenFailsTheRunWithAMessage) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  engine::Log::SetConsole(false);
  RunnerOptions options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  options.tracePath = "/dev/full";
  std::string error;
  EXPECT_EQ(HeadlessRunner::Run(FramesOnly(3), options, error), 1);
  EXPECT_EQ(error, "trace: cannot write /dev/full: No space left on device; the trace is incomplete");
  engine::Log::SetConsole(true);
}

TEST(TraceFile, ThatCannotBeWrittenMakesTheCommandFail) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempFolder dir;
  const std::filesystem::path script = dir / "short.json";
  WriteFile(script, R"({"steps": [{"frames": 3}]})");
  const std::string binary = RAGNAP_BINARY_DIR "/app/ragnap";
  ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
  std::vector<std::string> words = EmulatedCommand(binary);
  for (const std::string& word : {std::string("--headless"), std::string("--content"), std::string(RAGNAP_SOURCE_DIR "/content"),
                                  std::string("--script"), script.string(), std::string("--trace"), std::string("/dev/full")})
    words.push_back(word);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0) << argv[0];
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string stderrText;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) stderrText.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(stderrText.find("trace: cannot write /dev/full: No space left on device"), std::string::npos) << stderrText;
}

// A run killed mid-way (a crash, a hung run stopped by CI) leaves a trace that
// shows what happened up to then: lines reach the file as they are written.
TEST(TraceFile, IsWrittenLineByLineSoAKilledRunLeavesItsTrace) {
  TempFolder dir;
  const std::filesystem::path script = dir / "long.json";
  WriteFile(script, R"({"steps": [{"frames": 10000000}]})");
  const std::filesystem::path trace = dir / "trace.jsonl";
  const std::string binary = RAGNAP_BINARY_DIR "/app/ragnap";
  ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
  const std::string content = RAGNAP_SOURCE_DIR "/content";
  const std::string scriptArg = script.string(), traceArg = trace.string();
  // A cross build's ragnap runs under the same emulator as the tests.
  std::vector<std::string> words = EmulatedCommand(binary);
  for (const std::string& word : {std::string("--headless"), std::string("--content"), content,
                                  std::string("--script"), scriptArg, std::string("--trace"), traceArg})
    words.push_back(word);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0) << argv[0];

  // The start-up lines and the first level's are all written long before the
  // run ends (an emulated run takes longer to get there).
  bool sawLevel = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!sawLevel && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (const std::string& line : Lines(trace)) sawLevel |= line.find("\"kind\":\"level\"") != std::string::npos;
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the run was still going when it was killed";
  EXPECT_TRUE(sawLevel) << "no level line reached the file while the run went on";
  const auto lines = Lines(trace);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) EXPECT_FALSE(json::parse(line, nullptr, false).is_discarded()) << line;
}

}  // namespace
}  // namespace game
