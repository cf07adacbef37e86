/*
 * Checks that a log line reaches the registered sinks unchanged, with its level and in the order
 * the sinks were added. Sinks and the console switch belong to the whole process, so each test
 * removes or restores what it set, or it would leak into later tests.
 */
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<engine::Log::Level, std::string>;

TEST(Log, SinksGetEachLineExactlyWithItsLevel) {
  std::vector<Entry> got;
  const int id = engine::Log::AddSink([&](engine::Log::Level level, std::string_view line) { got.emplace_back(level, line); });
  // Braces and percent signs are text, not formatting.
  engine::Log::Debug("Level Index Value: 0,1,2 {} {0} %s");
  engine::Log::Warning("settings.json: not valid JSON; read as empty");
  engine::Log::Error("");
  engine::Log::RemoveSink(id);
  engine::Log::Debug("after removal");
  const std::vector<Entry> want = {
      {engine::Log::Level::Debug, "Level Index Value: 0,1,2 {} {0} %s"},
      {engine::Log::Level::Warning, "settings.json: not valid JSON; read as empty"},
      {engine::Log::Level::Error, ""},
  };
  EXPECT_EQ(got, want);
}

TEST(Log, SinksRunInOrderAndMayRemoveThemselves) {
  std::vector<std::string> order;
  // Declared before the sink because the lambda captures it by reference; the id is filled in when
  // AddSink returns, before the first line is logged.
  int second = -1;
  const int first = engine::Log::AddSink([&](engine::Log::Level, std::string_view) { order.push_back("first"); });
  second = engine::Log::AddSink([&](engine::Log::Level, std::string_view) {
    order.push_back("second");
    engine::Log::RemoveSink(second);
  });
  engine::Log::Debug("one");
  engine::Log::Debug("two");
  engine::Log::RemoveSink(first);
  // "one" reaches both sinks and "two" only the first, since the second removed itself while
  // handling "one".
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(Log, TheConsoleCanBeMutedWithoutMutingTheGameSinks) {
  engine::LogCapture capture;
  testing::internal::CaptureStdout();
  engine::Log::SetConsole(false);
  engine::Log::Warning("quiet line");
  // Turns the console back on for later tests too, not just for the loud line.
  engine::Log::SetConsole(true);
  engine::Log::Warning("loud line");
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(console.find("quiet line"), std::string::npos) << console;
  EXPECT_NE(console.find("loud line"), std::string::npos) << console;
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"quiet line", "loud line"}));
}

}  // namespace
