#include "game/services/RemoteConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "tests/support/TempFolder.h"

namespace {

using game::RemoteConfig;

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    config().Clear();
  }
  void TearDown() override {
    config().Clear();
    // Console logging is global, so it has to be switched back on for tests that run later in the
    // same process.
    engine::Log::SetConsole(true);
  }
  static RemoteConfig& config() { return RemoteConfig::GetInstance(); }

  TempFolder folder;
};

TEST_F(RemoteConfigTest, GetIntTakesWholeIntegersAndOtherwiseTheDefault) {
  struct Case {
    const char* value;  // null: key not set at all
    int expected;
  };
  constexpr int kDefault = 30;
  const Case cases[] = {
      {nullptr, kDefault},
      {"45", 45},
      {"0", 0},
      {"-7", -7},
      {"+12", 12},
      {" 45 ", 45},
      {"\t60\n", 60},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", kDefault},
      {"-2147483649", kDefault},
      {"99999999999999999999", kDefault},
      {"", kDefault},
      {"   ", kDefault},
      {"4 5", kDefault},
      {"45s", kDefault},
      {"abc", kDefault},
      {"2.5", kDefault},
      {"30.0", kDefault},
      {"1e3", kDefault},
      {"0x10", kDefault},
      {"+", kDefault},
      {"-", kDefault},
      {"+-3", kDefault},
      {"--3", kDefault},
      {"- 3", kDefault},
  };
  engine::Log::SetConsole(false);
  for (const Case& c : cases) {
    config().Clear();
    if (c.value) config().Set("interstitial_freq_seconds", c.value);
    engine::LogCapture log;
    EXPECT_EQ(config().GetInt("interstitial_freq_seconds", kDefault), c.expected)
        << "value \"" << (c.value ? c.value : "<missing>") << "\"";
    // No case sets the default itself: a value that reads as the default was refused, and the
    // one who configured it is told which key (a missing key is no fault).
    const bool refused = c.value && c.expected == kDefault;
    const std::vector<std::string> warning{"remote configuration: interstitial_freq_seconds: \"" +
                                           std::string(c.value ? c.value : "") +
                                           "\" is not a whole number in the 32-bit range; using the default 30"};
    EXPECT_EQ(log.Lines(), refused ? warning : std::vector<std::string>{}) << "value \"" << (c.value ? c.value : "<missing>") << "\"";
  }
  engine::Log::SetConsole(true);
}

TEST_F(RemoteConfigTest, GetReturnsTheStoredStringEvenWhenEmpty) {
  EXPECT_EQ(config().Get("level_index_value", "0,1,2"), "0,1,2");
  config().Set("level_index_value", "");
  // An empty order falls back in the game controller, not here: the client hands it over as it is.
  EXPECT_EQ(config().Get("level_index_value", "0,1,2"), "");
  config().Set("level_index_value", "2,0,1");
  EXPECT_EQ(config().Get("level_index_value", "0,1,2"), "2,0,1");
}

TEST_F(RemoteConfigTest, FileNumbersAreKeptAsTheirText) {
  // Mixes numbers, strings and a null, since a file may write a setting in either form and both
  // must read back alike.
  const auto path = folder.Write("remote.json", R"({
    "interstitial_freq_seconds": 45, "interstitial_start_level": "3",
    "skip_shake_seconds": 2.5, "huge": 4294967296, "negative": -4,
    "level_index_value": "0,2,1", "unset": null })");
  engine::LogCapture log;
  ASSERT_TRUE(config().LoadFile(path));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(config().GetInt("interstitial_freq_seconds", 30), 45);
  EXPECT_EQ(config().Get("interstitial_freq_seconds", ""), "45");
  EXPECT_EQ(config().GetInt("interstitial_start_level", 2), 3);
  EXPECT_EQ(config().Get("skip_shake_seconds", ""), "2.5");
  // The text "2.5" is kept, but it is not a whole number, so GetInt returns the default instead of
  // cutting it to 2.
  EXPECT_EQ(config().GetInt("skip_shake_seconds", 30), 30);
  // 4294967296 is 2^32, too large for a 32-bit int; the default 7 comes back instead of a value
  // wrapped to 0.
  EXPECT_EQ(config().GetInt("huge", 7), 7);
  EXPECT_EQ(config().GetInt("negative", 7), -4);
  EXPECT_EQ(config().Get("level_index_value", ""), "0,2,1");
  // A null entry counts as not set and, as the empty log shows, draws no warning.
  EXPECT_FALSE(config().Has("unset"));
  EXPECT_EQ(config().Get("unset", "fallback"), "fallback");
}

TEST_F(RemoteConfigTest, BadFileWarnsOnceAndLeavesNoOverrides) {
  struct Case {
    const char* name;
    const char* text;  // null: the file is not there
    const char* fault;
  };
  const Case cases[] = {
      {"missing.json", nullptr, "cannot be read"},
      {"truncated.json", R"({ "interstitial_freq_seconds": 45 )", "not valid JSON"},
      {"empty.json", "", "not valid JSON"},
      {"array.json", R"([ "interstitial_freq_seconds", 45 ])", "expected an object"},
      {"number.json", "45", "expected an object"},
      {"folder.json", "", "cannot be read: a folder where a file is expected"},
  };
  for (const Case& c : cases) {
    config().Clear();
    config().Set("interstitial_freq_seconds", "99");  // from an earlier load: must not survive
    auto path = c.text ? folder.Write(c.name, c.text) : folder / c.name;
    // Write has just made a plain file under this name; it must be removed before a folder can
    // take its place.
    if (std::string(c.name) == "folder.json") {
      // --remote-config naming a folder: a warning, not an aborted start-up.
      std::filesystem::remove(path);
      std::filesystem::create_directory(path);
    }
    engine::LogCapture log;
    EXPECT_FALSE(config().LoadFile(path)) << c.name;
    ASSERT_EQ(log.Lines().size(), 1u) << c.name;
    // The warning has to begin with the path, so that a reader of the log can tell which file is
    // at fault.
    EXPECT_EQ(log.Lines()[0].rfind(path.string() + ": ", 0), 0u) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(c.fault), std::string::npos) << log.Lines()[0];
    EXPECT_TRUE(config().Values().empty()) << c.name;
    EXPECT_EQ(config().GetInt("interstitial_freq_seconds", 30), 30) << c.name;
  }
}

TEST_F(RemoteConfigTest, WrongTypedEntryIsIgnoredAndTheRestKept) {
  const auto path = folder.Write("remote.json",
                                 R"({ "interstitial_freq_seconds": true, "skip_shake_seconds": [5],
                                      "interstitial_start_level": 4 })");
  engine::LogCapture log;
  // Wrong types cost only their own entries: the load still succeeds, with one warning for each of
  // the two bad keys.
  ASSERT_TRUE(config().LoadFile(path));
  EXPECT_EQ(log.CountStartingWith(path.string() + ": interstitial_freq_seconds: expected a string or a number"), 1);
  EXPECT_EQ(log.CountStartingWith(path.string() + ": skip_shake_seconds: expected a string or a number"), 1);
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(config().GetInt("interstitial_freq_seconds", 30), 30);
  EXPECT_EQ(config().GetInt("skip_shake_seconds", 30), 30);
  EXPECT_EQ(config().GetInt("interstitial_start_level", 2), 4);
}

TEST_F(RemoteConfigTest, LoadReplacesAndMergeAddsOnTop) {
  config().Set("stale", "1");
  ASSERT_TRUE(config().LoadFile(folder.Write("remote.json", R"({ "a": "1", "b": 2 })")));
  EXPECT_FALSE(config().Has("stale"));
  // After the load, a is "1" and b is "2". The merge overwrites b with 3, adds c as 4 and leaves a
  // alone.
  ASSERT_TRUE(config().Merge(nlohmann::json{{"b", "3"}, {"c", 4}}, "script: remoteConfig"));
  EXPECT_EQ(config().Get("a", ""), "1");
  EXPECT_EQ(config().GetInt("b", 0), 3);
  EXPECT_EQ(config().GetInt("c", 0), 4);

  engine::LogCapture log;
  EXPECT_FALSE(config().Merge(nlohmann::json::array({1, 2}), "script: remoteConfig"));
  EXPECT_EQ(log.CountStartingWith("script: remoteConfig: expected an object"), 1);
  // A refused merge leaves the three keys a, b and c untouched, unlike a failed LoadFile, which
  // empties the store.
  EXPECT_EQ(config().Values().size(), 3u);
}

TEST_F(RemoteConfigTest, ShippedFileLoadsCleanlyWithHumaneAdvertPacing) {
  const std::filesystem::path shipped = std::filesystem::path(RAGNAP_SOURCE_DIR) / "content/remote_config.json";
  if (!std::filesystem::exists(shipped)) GTEST_SKIP() << shipped << " is not in the tree yet";
  engine::LogCapture log;
  EXPECT_TRUE(config().LoadFile(shipped));
  EXPECT_TRUE(log.Lines().empty());
  // No interstitial before level 4, and two at least 120 s apart.
  EXPECT_GE(config().GetInt("interstitial_start_level", 0), 4);
  EXPECT_GE(config().GetInt("interstitial_freq_seconds", 0), 120);
  EXPECT_GE(config().GetInt("interstitial_min_gap_seconds", 0), 120);
  EXPECT_FALSE(config().Has("level_index_value")) << "the catalogue's own order is played";
}

}  // namespace
