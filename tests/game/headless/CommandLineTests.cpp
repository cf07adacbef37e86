// What the program answers on its command line: the exit codes the README
// gives (0 done, 1 could not be done, 2 a usage error), whatever the
// argument parser's own codes are.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/platform/EmulatedCommand.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

/// ragnap's exit code with `args`, its output dropped; -1 if it did not exit.
int ExitCode(std::vector<std::string> args) {
  std::vector<std::string> words = EmulatedCommand(RAGNAP_BINARY_DIR "/app/ragnap");
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, ExitsWithTheDocumentedCodes) {
  TempFolder dir;
  const std::string content = RAGNAP_SOURCE_DIR "/content";
  const std::string out = (dir / "pose.json").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
  };
  const std::vector<Case> cases = {
      {"help", {"--help"}, 0},
      {"a subcommand's help", {"pose", "--help"}, 0},
      {"an unknown option", {"--no-such-option"}, 2},
      {"an option without its value", {"--content"}, 2},
      {"a value outside its set", {"--msaa", "3"}, 2},
      {"a number that is not one", {"--frames", "many"}, 2},
      {"a missing required argument", {"pose", "levels/futon.json"}, 2},
      {"an extra argument", {"check", content, "again"}, 2},
      {"a settle time of 1e9", {"--content", content, "pose", "levels/futon.json", "--out", out, "--settle", "1e9"}, 2},
      {"a settle time of inf", {"--content", content, "pose", "levels/futon.json", "--out", out, "--settle", "inf"}, 2},
      {"a settle time of nan", {"--content", content, "pose", "levels/futon.json", "--out", out, "--settle", "nan"}, 2},
      {"a negative settle time", {"--content", content, "pose", "levels/futon.json", "--out", out, "--settle", "-5"}, 2},
      {"a window size that is not one, for the game's window", {"--content", content, "--window", "tiny"}, 2},
      {"an empty folder to check", {"check", dir.Path().string()}, 1},
      {"the shipped content", {"check", content}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExitCode(c.args), c.code);
  }
  EXPECT_FALSE(std::filesystem::exists(out)) << "no pose was written for a settle time out of range";
}

}  // namespace
