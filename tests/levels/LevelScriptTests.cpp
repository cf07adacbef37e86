#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "game/headless/HeadlessRunner.h"

namespace game {
namespace {

using nlohmann::json;

/// Runs a script from tests/levels against the shipped content, in-process.
std::vector<json> Play(const std::string& name, int& code, std::string& error) {
  engine::Log::SetConsole(false);
  std::ifstream in(std::string(RAGNAP_SOURCE_DIR) + "/tests/levels/" + name);
  std::stringstream text;
  text << in.rdbuf();
  Script script;
  std::vector<json> trace;
  if (!Script::Parse(json::parse(text.str()), script, error)) {
    code = 2;
    return trace;
  }
  RunnerOptions options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  options.captured = &trace;
  code = HeadlessRunner::Run(script, options, error);
  return trace;
}

std::vector<json> Kind(const std::vector<json>& trace, const std::string& kind) {
  std::vector<json> out;
  for (const json& line : trace) {
    if (line["kind"] == kind) out.push_back(line);
  }
  return out;
}

struct LevelCase {
  const char* script;
  const char* outcome;
  int number;  // the level the outcome is for
};

class LevelScripts : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelScripts, ReachItsOutcome) {
  const LevelCase& c = GetParam();
  int code = 0;
  std::string error;
  const auto trace = Play(c.script, code, error);
  ASSERT_EQ(code, 0) << error;
  const auto outcomes = Kind(trace, "outcome");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0]["result"], c.outcome);
  EXPECT_EQ(outcomes[0]["number"], c.number);
  EXPECT_EQ(trace.back()["kind"], "final");
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelScripts,
                         ::testing::Values(LevelCase{"level1_win.json", "completed", 1},
                                           LevelCase{"level2_win.json", "completed", 2},
                                           LevelCase{"level2_fail.json", "failed", 2},
                                           LevelCase{"level3_win.json", "completed", 3}),
                         [](const auto& test) {
                           std::string name = test.param.script;
                           return name.substr(0, name.find('.'));
                         });

/// Grab one bone kind, drag it 2 units over 1 s, let go: the sleeper comes to
/// rest within 5 s (the script's own timeout), stays above the floor and in
/// one piece, and the grab gives its two pulses.
class FeelScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(FeelScripts, RestSoonStayWholeAndAboveTheFloor) {
  int code = 0;
  std::string error;
  const auto trace = Play(std::string("feel_") + GetParam() + ".json", code, error);
  ASSERT_EQ(code, 0) << error;
  EXPECT_EQ(Kind(trace, "haptic").size(), 2u);
  const auto dumps = Kind(trace, "dump");
  ASSERT_EQ(dumps.size(), 1u);
  for (const json& o : dumps[0]["objects"]) EXPECT_GT(o["position"][1].get<float>(), -0.01f) << o["path"];
  ASSERT_FALSE(dumps[0]["joints"].empty());
  for (const json& j : dumps[0]["joints"]) EXPECT_LE(j["gap"].get<float>(), 0.05f) << j["path"];
}

INSTANTIATE_TEST_SUITE_P(BoneKinds, FeelScripts, ::testing::Values("hand", "foot", "head", "hips"));

TEST(LevelScripts, TwoLevelsEndToEnd) {
  int code = 0;
  std::string error;
  const auto trace = Play("two_levels.json", code, error);
  ASSERT_EQ(code, 0) << error;

  // Level 1 won, level 2 failed and retried: three preparations in all.
  const auto levels = Kind(trace, "level");
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0]["number"], 1);
  EXPECT_EQ(levels[1]["number"], 2);
  EXPECT_EQ(levels[2]["number"], 2);
  const auto outcomes = Kind(trace, "outcome");
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0]["result"], "completed");
  EXPECT_EQ(outcomes[1]["result"], "failed");

  std::vector<std::pair<std::string, int>> events;
  for (const json& e : Kind(trace, "analytics")) events.emplace_back(e["event"], e["level"]);
  const std::vector<std::pair<std::string, int>> expected{
      {"level_started", 1}, {"level_completed", 1}, {"level_started", 2}, {"level_failed", 2}};
  EXPECT_EQ(events, expected) << "the retry's stage start sends no level start";

  // Nothing is due yet: the pacing timer counts from level 2, for 30 s.
  int interstitials = 0;
  for (const json& a : Kind(trace, "advert")) interstitials += a["format"] == "interstitial" && a["action"] == "shown";
  EXPECT_EQ(interstitials, 0);
  // Two pulses per grab: two grabs.
  EXPECT_EQ(Kind(trace, "haptic").size(), 4u);

  const json& final = trace.back();
  EXPECT_EQ(final["kind"], "final");
  EXPECT_EQ(final["levelIndex"], 1);
  EXPECT_EQ(final["coins"], 100);
  EXPECT_EQ(final["ready"], true);
  EXPECT_EQ(final["settings"]["Level"], 1);
  EXPECT_EQ(final["settings"]["Haptic"], 1);
}

TEST(LevelScripts, MalformedScriptsNameTheStep) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"steps": [{"wait": 1}, {"jump": 2}]})", "script: step 2: unknown step \"jump\""},
      {R"({"steps": [{"tap": [1]}]})", "script: step 1: tap: expected [x, y] in reference pixels, { \"object\": \"path\" } or { \"world\": [x, y, z] }"},
      {R"({"steps": [{"waitFor": "dawn"}]})", "script: step 1: waitFor: expected one of outcome, completed, failed, ready, level, panel, rest"},
      {R"({"steps": [{"wait": -1}]})", "script: step 1: wait: expected seconds >= 0"},
      {R"({"steps": [{"moveTo": [1, 2], "over": "x"}]})", "script: step 1: over: expected seconds >= 0"},
      {R"({"frameTime": 0, "steps": []})", "script: frameTime: expected seconds in (0, 1]"},
      {R"({"settings": {"Level": 1.5}, "steps": []})", "script: settings: Level: expected a whole 32-bit number"},
      {R"({"adverts": {"rewardedResult": "Maybe"}, "steps": []})", nullptr},
      {R"({"steps": {}})", "script: steps: expected a list of steps"},
      {R"([1, 2])", "script: expected an object with \"steps\""},
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    EXPECT_FALSE(Script::Parse(json::parse(c.json), script, error)) << c.json;
    if (c.error) {
      EXPECT_EQ(error, c.error);
    } else {
      EXPECT_TRUE(error.starts_with("script: adverts: ")) << error;
    }
  }
}

TEST(LevelScripts, StepThatCannotBeDoneFailsTheRun) {
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse(json::parse(R"({"steps": [{"wait": 0.1}, {"waitFor": "outcome", "timeout": 0.5}]})"),
                            script, error));
  RunnerOptions options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  EXPECT_EQ(HeadlessRunner::Run(script, options, error), 1);
  EXPECT_EQ(error, "script: step 2: waitFor outcome: not reached in 0.5 s");
}

}  // namespace
}  // namespace game
