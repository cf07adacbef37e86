// Two runs of the game on one data folder, as two real processes: the one that came first keeps
// saving; the second plays, shows the stored progress, never saves, and says so in its trace.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/platform/EmulatedCommand.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

using nlohmann::json;

std::vector<json> TraceLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<json> lines;
  for (std::string line; std::getline(in, line);) {
    json parsed = json::parse(line, nullptr, false);
    if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
  }
  return lines;
}

pid_t StartHeadless(const std::filesystem::path& data, const std::filesystem::path& script,
                    const std::filesystem::path& trace) {
  std::vector<std::string> words = EmulatedCommand(RAGNAP_BINARY_DIR "/app/ragnap");
  for (const std::string& word :
       {std::string("--headless"), std::string("--content"), std::string(RAGNAP_SOURCE_DIR "/content"),
        std::string("--data-dir"), data.string(), std::string("--script"), script.string(), std::string("--trace"),
        trace.string()})
    words.push_back(word);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int CountWarnings(const std::vector<json>& lines, const std::string& part) {
  int n = 0;
  for (const json& line : lines) {
    n += line.value("kind", "") == "log" && line.value("level", "") == "warning" &&
         line.value("text", "").find(part) != std::string::npos;
  }
  return n;
}

TEST(TwoInstances, TheSecondOnOneDataFolderPlaysWithoutSavingAndSaysSo) {
  TempFolder dir;
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  std::ofstream(data / "settings.json") << "{\"Coin\": 700, \"Level\": 2}";
  std::ofstream(dir / "long.json") << R"({"steps": [{"frames": 10000000}]})";
  // The script's settings are saved before its first step: by this run, they must not be.
  std::ofstream(dir / "short.json") << R"({"settings": {"Coin": 5}, "steps": [{"frames": 3}]})";

  const pid_t first = StartHeadless(data, dir / "long.json", dir / "first.jsonl");
  ASSERT_GT(first, 0);
  // The first run holds the folder once its first level is prepared.
  bool started = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!started && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (const json& line : TraceLines(dir / "first.jsonl")) started |= line.value("kind", "") == "level";
  }
  EXPECT_TRUE(started);

  const pid_t second = StartHeadless(data, dir / "short.json", dir / "second.jsonl");
  ASSERT_GT(second, 0);
  int status = 0;
  ::waitpid(second, &status, 0);
  ::kill(first, SIGKILL);
  int firstStatus = 0;
  ::waitpid(first, &firstStatus, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second run plays on";

  const std::vector<json> lines = TraceLines(dir / "second.jsonl");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(CountWarnings(lines, "the data folder is in use by another instance of the game"), 1);
  // Every save it tries says so (the script's settings, the shop's look at start).
  EXPECT_GE(CountWarnings(lines, "not saved: another instance of the game holds the data folder"), 1);
  EXPECT_EQ(lines.back().value("kind", ""), "final");
  EXPECT_EQ(lines.back()["levelIndex"], 2) << "the stored progress is shown";
  std::ifstream in(data / "settings.json", std::ios::binary);
  const json onDisk = json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  EXPECT_EQ(onDisk.value("Coin", -1), 700) << "the second run's coins never reached the file";
  EXPECT_EQ(CountWarnings(TraceLines(dir / "first.jsonl"), "another instance"), 0);
}

}  // namespace
