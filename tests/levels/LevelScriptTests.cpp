#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "game/headless/HeadlessRunner.h"

namespace game {
namespace {

using nlohmann::json;

std::vector<json> PlayJson(const json& steps, int& code, std::string& error);

/// Runs a script from tests/levels against the shipped content, in-process.
std::vector<json> Play(const std::string& name, int& code, std::string& error) {
  std::ifstream in(std::string(RAGNAP_SOURCE_DIR) + "/tests/levels/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return PlayJson(json::parse(text.str()), code, error);
}

std::vector<json> PlayJson(const json& source, int& code, std::string& error) {
  engine::Log::SetConsole(false);
  Script script;
  std::vector<json> trace;
  if (!Script::Parse(source, script, error)) {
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

/// One level of the shipped catalogue and the scripts that play it:
/// levels/<stem>.json is won by tests/levels/<stem>_win.json and, where it can
/// be lost, lost by <stem>_fail.json.
struct CatalogueLevel {
  std::string prefab;
  std::string stem;
};

std::vector<CatalogueLevel> CatalogueLevels() {
  std::ifstream in(std::string(RAGNAP_SOURCE_DIR) + "/content/catalogue.json");
  const json catalogue = json::parse(in, nullptr, false);
  std::vector<CatalogueLevel> levels;
  if (!catalogue.is_object() || !catalogue.contains("sets")) return levels;
  for (const json& set : catalogue["sets"]) {
    for (const json& level : set.value("Levels", json::array())) {
      const std::string prefab = level.value("levelPrefab", "");
      const auto slash = prefab.find_last_of('/');
      const auto dot = prefab.find_last_of('.');
      levels.push_back({prefab, prefab.substr(slash + 1, dot - slash - 1)});
    }
  }
  return levels;
}

bool ScriptExists(const std::string& name) {
  return std::ifstream(std::string(RAGNAP_SOURCE_DIR) + "/tests/levels/" + name).good();
}

/// Plays `script` and checks it starts on `prefab` and ends in one `outcome`
/// for that level.
void ExpectOutcome(const CatalogueLevel& level, const std::string& script, const char* outcome) {
  int code = 0;
  std::string error;
  const auto trace = Play(script, code, error);
  ASSERT_EQ(code, 0) << level.prefab << ": " << script << ": " << error;
  const auto levels = Kind(trace, "level");
  ASSERT_FALSE(levels.empty()) << script;
  const auto outcomes = Kind(trace, "outcome");
  ASSERT_EQ(outcomes.size(), 1u) << script;
  EXPECT_EQ(outcomes[0]["result"], outcome) << script;
  EXPECT_EQ(outcomes[0]["number"], levels[0]["number"]) << script << ": the outcome is for the level it started on";
  EXPECT_EQ(trace.back()["kind"], "final");
}

class ShippedLevels : public ::testing::TestWithParam<CatalogueLevel> {};

TEST_P(ShippedLevels, AreWonByTheirScriptAndLostByTheirFailingOne) {
  const CatalogueLevel& level = GetParam();
  const std::string win = level.stem + "_win.json";
  ASSERT_TRUE(ScriptExists(win)) << level.prefab << " has no winning script tests/levels/" << win;
  std::ifstream in(std::string(RAGNAP_SOURCE_DIR) + "/tests/levels/" + win);
  const json script = json::parse(in, nullptr, false);
  ASSERT_EQ(script.value("level", ""), level.prefab) << win << " must start on its level with \"level\"";
  ExpectOutcome(level, win, "completed");
  const std::string fail = level.stem + "_fail.json";
  if (ScriptExists(fail)) ExpectOutcome(level, fail, "failed");
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedLevels, ::testing::ValuesIn(CatalogueLevels()),
                         [](const auto& test) { return test.param.stem; });

json ReadContent(const std::string& path) {
  std::ifstream in(std::string(RAGNAP_SOURCE_DIR) + "/content/" + path);
  std::string text, line;
  // Content files may start with // comment lines.
  while (std::getline(in, line)) {
    if (line.find_first_not_of(' ') != std::string::npos && line.substr(line.find_first_not_of(' '), 2) == "//") continue;
    text += line + "\n";
  }
  return json::parse(text, nullptr, false);
}

bool HoldsSlider(const json& object) {
  for (const json& c : object.value("components", json::array())) {
    if (c.value("type", "") == "Slider") return true;
  }
  if (object.value("template", "") == "templates/props/world_bar.json") return true;
  for (const json& child : object.value("children", json::array())) {
    if (HoldsSlider(child)) return true;
  }
  return false;
}

/// What the screen must agree with once an outcome has been accepted and the
/// result card has faded in: the bubble shows the sleeping face on a win
/// (unless the level's own card title says what happened instead) and the
/// woken face on a loss, the level's countdown card has faded away and its
/// bars are gone.
json OutcomeChecks(const CatalogueLevel& level, bool won) {
  const json prefab = ReadContent(level.prefab);
  json steps = json::array({json{{"wait", 1.0}}});
  std::string winTitle, failTitle;
  for (const json& c : prefab.value("components", json::array())) {
    if (c.value("type", "") != "GoalHint") continue;
    winTitle = c.value("winTitle", "");
    failTitle = c.value("failTitle", "");
  }
  if (won && !winTitle.empty()) {
    steps.push_back({{"expect", {{"object", "Canvas/StageCompleted/Title"}, {"text", winTitle}}}});
  } else {
    steps.push_back({{"expect", {{"object", "Level/Character"}, {"face", won ? "sleep" : "sad"}}}});
  }
  if (!won && !failTitle.empty()) {
    steps.push_back({{"expect", {{"object", "Canvas/StageFailed/Title"}, {"text", failTitle}}}});
  }
  for (const json& child : prefab.value("children", json::array())) {
    const std::string name = "Level/" + child.value("name", "");
    if (child.value("template", "") == "templates/props/countdown.json") {
      steps.push_back({{"expect", {{"object", name + "/Counter"}, {"alpha", 0}}}});
    } else if (HoldsSlider(child)) {
      steps.push_back({{"expect", {{"object", name}, {"active", false}}}});
    }
  }
  return steps;
}

class ShippedOutcomes : public ::testing::TestWithParam<CatalogueLevel> {};

TEST_P(ShippedOutcomes, TheScreenAgreesWithTheOutcome) {
  const CatalogueLevel& level = GetParam();
  for (const bool won : {true, false}) {
    const std::string name = level.stem + (won ? "_win.json" : "_fail.json");
    if (!ScriptExists(name)) continue;
    std::ifstream in(std::string(RAGNAP_SOURCE_DIR) + "/tests/levels/" + name);
    json script = json::parse(in);
    // He lies asleep as the level opens: the bubble says so before the first tap.
    script["steps"].insert(script["steps"].begin() + 1,
                           json{{"expect", {{"object", "Level/Character"}, {"face", "sleep"}}}});
    for (const json& step : OutcomeChecks(level, won)) script["steps"].push_back(step);
    int code = 0;
    std::string error;
    PlayJson(script, code, error);
    EXPECT_EQ(code, 0) << name << ": " << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedOutcomes, ::testing::ValuesIn(CatalogueLevels()),
                         [](const auto& test) { return test.param.stem; });

TEST(LevelScripts, CatalogueIsNotEmpty) { EXPECT_FALSE(CatalogueLevels().empty()); }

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

/// Scripts for faults a play test found: each checks its own outcome with
/// expect steps, and fails the run where the fault is back.
class PlayTestScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayTestScripts, Pass) {
  int code = 0;
  std::string error;
  Play(std::string(GetParam()) + ".json", code, error);
  EXPECT_EQ(code, 0) << error;
}

INSTANTIATE_TEST_SUITE_P(Found, PlayTestScripts,
                         ::testing::Values("futon_regrab", "chairs_regrab", "bubble_after_empty_tap", "button_tap_does_not_start",
                                           "forearm_rests", "advert_covers_the_hud", "laundry_clothes_rest", "hand_over_knife",
                                           "hand_over_remote", "hand_over_glass", "road_near_grass",
                                           "hand_over_plug", "elevator_out_sign", "header_number_under_the_card",
                                           "drag_while_the_card_fades", "hand_on_clock", "hand_on_lamp",
                                           "hand_over_doll_knife", "laundry_hand_over_clothes", "apple_stays_in_the_tree",
                                           "hand_over_phone", "handcuff_key_over_belly", "handcuff_key_over_cuff",
                                           "doll_knife_away_from_doll", "pillow_head_swiped_fast", "hand_on_dog"));

/// The main scene's shop screen: the HUD's shop button shows it; its close
/// button and a tap beside its card hide it, and that tap neither starts the
/// stage nor grabs the sleeper underneath (the script's expect steps).
TEST(LevelScripts, ShopScreenOpensAndCloses) {
  int code = 0;
  std::string error;
  const auto trace = Play("shop_opens_and_closes.json", code, error);
  ASSERT_EQ(code, 0) << error;
  EXPECT_EQ(Kind(trace, "analytics").size(), 1u) << "one level start, after the shop is closed";
}

// Two losses offer the hint; the ghost plays the winning drag (its path in
// the trace) while the level waits on its play card, untouched; then a win.
TEST(LevelScripts, HintAfterTwoLossesShowsTheWayAndLeavesTheLevelUnplayed) {
  int code = 0;
  std::string error;
  const auto trace = Play("hint_after_two_losses.json", code, error);
  ASSERT_EQ(code, 0) << error;
  int failures = 0, offered = -1, shown = -1, finished = -1, paths = 0;
  std::vector<std::string> afterShown;  // what the game did while the ghost played
  for (size_t i = 0; i < trace.size(); ++i) {
    const json& line = trace[i];
    if (line["kind"] == "analytics" && line["event"] == "level_failed") ++failures;
    if (line["kind"] != "log") {
      if (shown >= 0 && finished < 0 && line["kind"] != "sound") afterShown.push_back(line.dump());
      continue;
    }
    const std::string text = line["text"];
    if (text == "Hint offered: level 2") {
      offered = static_cast<int>(i);
      EXPECT_EQ(failures, 2) << "offered on the second loss";
    }
    if (text == "Hint shown: levels/pillow.json (free)") shown = static_cast<int>(i);
    if (text.starts_with("Hint path: drag ")) ++paths;
    if (text == "Hint finished") finished = static_cast<int>(i);
  }
  EXPECT_GE(offered, 0);
  EXPECT_GT(shown, offered);
  EXPECT_GE(paths, 2) << "the press and the drags of the winning script";
  EXPECT_GT(finished, shown);
  EXPECT_TRUE(afterShown.empty()) << "the ghost changed nothing: " << afterShown.front();
  const auto outcomes = Kind(trace, "outcome");
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(outcomes.back()["result"], "completed");
}

// A won level is heard in order (music, then grab, release, win, coin) and
// the trace says so in its "sound" lines; with "Sound" 0 stored, nothing is.
TEST(LevelScripts, AWonLevelIsHeardInOrderAndNothingWithSoundOff) {
  struct Case {
    const char* script;
    bool heard;
  };
  for (const Case c : {Case{"sounds_of_a_win.json", true}, Case{"sounds_off.json", false}}) {
    int code = 0;
    std::string error;
    const auto trace = Play(c.script, code, error);
    ASSERT_EQ(code, 0) << c.script << ": " << error;
    std::vector<std::string> names;
    for (const json& s : Kind(trace, "sound")) names.push_back(s["name"]);
    if (!c.heard) {
      EXPECT_TRUE(names.empty()) << c.script << ": " << names.front();
      continue;
    }
    auto at = names.begin();
    for (const char* want : {"music", "grab", "release", "win", "coin"}) {
      at = std::find(at, names.end(), want);
      ASSERT_NE(at, names.end()) << c.script << ": no " << want << " in order";
      ++at;
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "win"), 1) << c.script;
    EXPECT_EQ(Kind(trace, "sound")[0]["loop"], true) << "the music is a loop";
  }
}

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
      {R"({"steps": [{"expect": {"alpha": 1}}]})", "script: step 1: expect: active, alpha, below, above, text and face need an object"},
      {R"({"steps": [{"expect": {"holding": 1}}]})", "script: step 1: expect: holding: expected true or false"},
      {R"({"steps": [{"expect": {"colour": 1}}]})",
       "script: step 1: expect: unknown key \"colour\" (object, active, alpha, below, above, text, face, holding, sounds, soundCount)"},
      {R"({"steps": [{"expect": {"sounds": "grab"}}]})", "script: step 1: expect: sounds: expected a list of sound names"},
      {R"({"steps": [{"expect": {"sounds": ["grab", 2]}}]})",
       "script: step 1: expect: sounds: expected a list of sound names"},
      {R"({"steps": [{"expect": {"soundCount": -1}}]})",
       "script: step 1: expect: soundCount: expected a whole number >= 0"},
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

  ASSERT_TRUE(Script::Parse(json::parse(R"({"steps": [{"wait": 0.1}, {"expect": {"object": "Canvas/PlayButton", "alpha": 0}}]})"),
                            script, error));
  EXPECT_EQ(HeadlessRunner::Run(script, options, error), 1);
  EXPECT_EQ(error, "script: step 2: expect: \"Canvas/PlayButton\" alpha is 1.0");
}

}  // namespace
}  // namespace game
