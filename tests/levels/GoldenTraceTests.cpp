// Determinism: each catalogue level's winning script, played again, ends with
// the same final poses (rounded to 1e-4) after the same events in the same
// order as its golden file in tests/levels/golden/. A change that is meant to
// move them regenerates the files with scripts/update-golden.sh (which sets
// RAGNAP_UPDATE_GOLDEN=1 for this test) and says why in its commit.

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "game/headless/HeadlessRunner.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

using nlohmann::json;

const std::string kLevels = RAGNAP_SOURCE_DIR "/tests/levels/";

std::vector<std::string> CatalogueStems() {
  std::ifstream in(RAGNAP_SOURCE_DIR "/content/catalogue.json");
  const json catalogue = json::parse(in, nullptr, false);
  std::vector<std::string> stems;
  if (!catalogue.is_object() || !catalogue.contains("sets")) return stems;
  for (const json& set : catalogue["sets"]) {
    for (const json& level : set.value("Levels", json::array())) {
      const std::string prefab = level.value("levelPrefab", "");
      const auto slash = prefab.find_last_of('/');
      const auto dot = prefab.find_last_of('.');
      stems.push_back(prefab.substr(slash + 1, dot - slash - 1));
    }
  }
  return stems;
}

double Round(double v) { return std::round(v * 1e4) / 1e4; }

/// What a run leaves that must not drift: every event but the log lines, in
/// order (kind and what it says, without its frame), and the level's final
/// world positions after a dump of the whole level.
json Record(const std::vector<json>& trace) {
  json events = json::array();
  json positions = json::object();
  for (const json& line : trace) {
    const std::string kind = line["kind"];
    if (kind == "log") continue;
    if (kind == "dump") {
      for (const json& o : line["objects"]) {
        json p = json::array();
        for (const json& c : o["position"]) p.push_back(Round(c.get<double>()));
        positions[o["path"].get<std::string>()] = p;
      }
      continue;
    }
    json event = line;
    event.erase("frame");
    events.push_back(event.dump());
  }
  return {{"events", events}, {"positions", positions}};
}

bool Play(const std::string& stem, std::vector<json>& trace, std::string& error) {
  engine::Log::SetConsole(false);
  std::ifstream in(kLevels + stem + "_win.json");
  if (!in) {
    error = kLevels + stem + "_win.json is missing or cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  json source = json::parse(text.str(), nullptr, false, true);
  if (source.is_discarded()) {
    error = stem + "_win.json is not valid JSON";
    return false;
  }
  source["steps"].push_back({{"dump", "Level"}});
  Script script;
  if (!Script::Parse(source, script, error)) return false;
  RunnerOptions options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  options.captured = &trace;
  return HeadlessRunner::Run(script, options, error) == 0;
}

class GoldenTrace : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTrace, WinningScriptEndsAsRecorded) {
  const std::string stem = GetParam();
  const std::string goldenPath = kLevels + "golden/" + stem + ".json";
  const bool update = std::getenv("RAGNAP_UPDATE_GOLDEN") != nullptr;
  if (!update && !std::ifstream(goldenPath).good())
    GTEST_SKIP() << "no golden trace for " << stem << " yet (scripts/update-golden.sh makes it)";

  std::vector<json> trace;
  std::string error;
  ASSERT_TRUE(Play(stem, trace, error)) << error;
  const json got = Record(trace);
  if (update) {
    std::ofstream(goldenPath) << got.dump(1) << '\n';
    return;
  }
  std::ifstream in(goldenPath);
  const json want = json::parse(in, nullptr, false);
  ASSERT_TRUE(want.is_object()) << goldenPath << " is not valid JSON";
  EXPECT_EQ(got["events"], want["events"]) << stem << ": the events or their order changed";
  ASSERT_EQ(got["positions"].size(), want["positions"].size()) << stem << ": the level's objects changed";
  for (const auto& [path, position] : want["positions"].items()) {
    ASSERT_TRUE(got["positions"].contains(path)) << stem << ": no object " << path;
    for (size_t i = 0; i < 3; ++i) {
      // Rounded on both sides; the slack only covers a value that rounds the other way.
      EXPECT_NEAR(got["positions"][path][i].get<double>(), position[i].get<double>(), 1.5e-4)
          << stem << ": " << path << " drifted";
    }
  }
}

// A level plays the same whatever played before it in the process: no state
// of one game run (a random stream, a cache, a singleton) reaches the next.
// The glass level pours drops at random spots, as the fire level's bucket
// does; it is played after the fire level and another one, and compared
// with a process of its own that plays nothing else.
TEST(GoldenTraceProcess, LevelPlaysTheSameAfterOtherLevels) {
  const char* const own = std::getenv("RAGNAP_RECORD_LEVEL");
  if (own) {
    // The child side: play the one level, write its record, nothing more.
    std::vector<json> trace;
    std::string error;
    ASSERT_TRUE(Play(own, trace, error)) << error;
    std::ofstream(std::getenv("RAGNAP_RECORD_OUT")) << Record(trace).dump() << '\n';
    return;
  }
  for (const char* before : {"fire", "teddy"}) {
    std::vector<json> trace;
    std::string error;
    ASSERT_TRUE(Play(before, trace, error)) << before << ": " << error;
  }
  std::vector<json> trace;
  std::string error;
  ASSERT_TRUE(Play("glass", trace, error)) << error;
  const json after = Record(trace);

  const TempFolder folder;
  const std::filesystem::path out = folder / "fresh.json";
  std::string emulator = RAGNAP_TEST_EMULATOR;
  std::replace(emulator.begin(), emulator.end(), '|', ' ');
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::string command = "RAGNAP_RECORD_LEVEL=glass RAGNAP_RECORD_OUT='" + out.string() + "' " + emulator + " '" +
                              self + "' --gtest_filter=GoldenTraceProcess.LevelPlaysTheSameAfterOtherLevels >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(out);
  const json fresh = json::parse(in, nullptr, false);
  ASSERT_TRUE(fresh.is_object()) << "the fresh process wrote no record";
  EXPECT_EQ(after["events"], fresh["events"]) << "the events differ after other levels";
  ASSERT_EQ(after["positions"].size(), fresh["positions"].size());
  for (const auto& [path, position] : fresh["positions"].items()) {
    ASSERT_TRUE(after["positions"].contains(path)) << path;
    EXPECT_EQ(after["positions"][path], position) << path << " ends elsewhere after other levels";
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, GoldenTrace, ::testing::ValuesIn(CatalogueStems()),
                         [](const auto& caseInfo) { return caseInfo.param; });

}  // namespace
}  // namespace game
