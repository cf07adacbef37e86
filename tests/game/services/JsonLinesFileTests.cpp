// The analytics and attribution files: whatever sits at their name, opening one never blocks
// and never writes through a link.
#include "game/services/JsonLinesFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "tests/support/TempFolder.h"
#include "tests/support/FifoWatchdog.h"

namespace {

struct InTheWayCase {
  const char* name;
  /// Puts something at `path`; `outside` is a file the test keeps an eye on.
  void (*arrange)(const std::filesystem::path& path, const std::filesystem::path& outside);
  const char* kind;
};

const InTheWayCase inTheWay[] = {
    {"Fifo", [](const std::filesystem::path& path, const std::filesystem::path&) { ::mkfifo(path.c_str(), 0644); },
     "a FIFO"},
    {"Folder", [](const std::filesystem::path& path, const std::filesystem::path&) { std::filesystem::create_directory(path); },
     "a folder"},
    {"LinkOutside",
     [](const std::filesystem::path& path, const std::filesystem::path& outside) { std::filesystem::create_symlink(outside, path); },
     "a link"},
    {"LinkToADevice",
     [](const std::filesystem::path& path, const std::filesystem::path&) { std::filesystem::create_symlink("/dev/null", path); },
     "a link"},
};

class JsonLinesFileInTheWay : public ::testing::TestWithParam<InTheWayCase> {};

TEST_P(JsonLinesFileInTheWay, IsRefusedAtOnceWithOneWarningAndNeverWritten) {
  const InTheWayCase& c = GetParam();
  TempFolder folder;
  const std::filesystem::path path = folder / "analytics.jsonl";
  const std::filesystem::path outside = folder.Write("outside.txt", "mine\n");
  c.arrange(path, outside);
  engine::Log::SetConsole(false);
  engine::LogCapture log;
  RunWithoutBlocking({path}, [&] {
    game::JsonLinesFile file;
    file.Open(path);
    EXPECT_FALSE(file.IsOpen());
    file.Append({{"event", "level_started"}});
    file.Append({{"event", "level_completed"}});
  });
  engine::Log::SetConsole(true);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{path.string() + ": cannot open: " + c.kind +
                                                  " is there, not a regular file; its events are not kept"});
  EXPECT_EQ(TempFolder::Lines(outside), std::vector<std::string>{"mine"});
}

INSTANTIATE_TEST_SUITE_P(JsonLinesFile, JsonLinesFileInTheWay, ::testing::ValuesIn(inTheWay),
                         [](const ::testing::TestParamInfo<InTheWayCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(JsonLinesFile, AppendsToWhatIsThere) {
  TempFolder folder;
  const std::filesystem::path path = folder.Write("attribution.jsonl", "{\"token\":\"aa\"}\n");
  {
    game::JsonLinesFile file;
    file.Open(path);
    ASSERT_TRUE(file.IsOpen());
    file.Append({{"token", "bb"}});
  }
  EXPECT_EQ(TempFolder::Lines(path), (std::vector<std::string>{"{\"token\":\"aa\"}", "{\"token\":\"bb\"}"}));
}

}  // namespace
