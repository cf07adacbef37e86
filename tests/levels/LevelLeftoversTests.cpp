// What a level makes while it runs (water drops, meal portions, dust) goes
// with it when the next level is prepared, and the effect copies left at the
// scene root (a burst, the last dust) remove themselves after their 2 s.
// Checked through the headless runner's dumps: tests/levels/<stem>_leftovers.json
// wins the level, dumps it (and the root effect), waits, goes to the next
// level and dumps that. Whether something is left in the scene is asked by
// playing the script again with one more dump of it by name: a dump of a
// scene root that does not exist fails the run, naming it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "game/headless/HeadlessRunner.h"

namespace game {
namespace {

using nlohmann::json;

json ReadScript(const std::string& name) {
  std::ifstream in(std::string(RAGNAP_SOURCE_DIR) + "/tests/levels/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str(), nullptr, false);
}

/// Plays `script` against the shipped content, in-process; the exit code.
int Play(const json& script, std::vector<json>& trace, std::string& error) {
  engine::Log::SetConsole(false);
  Script parsed;
  if (!Script::Parse(script, parsed, error)) return 2;
  RunnerOptions options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  options.captured = &trace;
  return HeadlessRunner::Run(parsed, options, error);
}

std::vector<json> LinesOfKind(const std::vector<json>& trace, const std::string& kind) {
  std::vector<json> out;
  for (const json& line : trace) {
    if (line["kind"] == kind) out.push_back(line);
  }
  return out;
}

/// Objects in a dump whose own name is `name`.
int Named(const json& dump, const std::string& name) {
  int count = 0;
  for (const json& o : dump["objects"]) {
    const std::string path = o["path"];
    const auto slash = path.find_last_of('/');
    if ((slash == std::string::npos ? path : path.substr(slash + 1)) == name) ++count;
  }
  return count;
}

struct LeftoverCase {
  const char* stem;
  /// The level instance's root name (its template root's name).
  const char* levelRoot;
  /// What the level copies inside itself at run time (its template is kept inactive in the level).
  const char* copy;
  /// The effect copy left at the scene root, or null.
  const char* rootEffect;
};

const LeftoverCase kCases[] = {
    {"fire", "Fire", "Water Drop", nullptr},
    {"pot", "Pot", "Portion", nullptr},
    {"jail", "Jail", "Dust", "Dust"},
    {"knife", "Balloon", nullptr, "Burst"},
};

class LevelLeftovers : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(LevelLeftovers, AreGoneOnceTheNextLevelIsPrepared) {
  const LeftoverCase& c = GetParam();
  const std::string name = std::string(c.stem) + "_leftovers.json";
  const json script = ReadScript(name);
  ASSERT_TRUE(script.is_object()) << name;
  std::vector<json> trace;
  std::string error;
  ASSERT_EQ(Play(script, trace, error), 0) << name << ": " << error;

  const auto outcomes = LinesOfKind(trace, "outcome");
  ASSERT_EQ(outcomes.size(), 1u) << name;
  EXPECT_EQ(outcomes[0]["result"], "completed") << name;
  const auto levels = LinesOfKind(trace, "level");
  ASSERT_EQ(levels.size(), 2u) << name << ": the level, then the next one";
  EXPECT_NE(levels[0]["name"], levels[1]["name"]) << name;
  EXPECT_EQ(levels[0]["name"], c.levelRoot) << name;

  const auto dumps = LinesOfKind(trace, "dump");
  ASSERT_EQ(dumps.size(), c.rootEffect ? 3u : 2u) << name;
  const json& played = dumps[dumps.size() - 2];
  if (c.copy) {
    // Its template, kept inactive in the level, and the copies made from it.
    EXPECT_GT(Named(played, c.copy), 1) << name << ": the level made no \"" << c.copy << "\" inside itself";
  }
  if (c.rootEffect) {
    const json& effect = dumps[0];
    ASSERT_FALSE(effect["objects"].empty());
    EXPECT_EQ(effect["objects"][0]["path"], c.rootEffect) << name << ": the effect copy is a scene root";
    EXPECT_TRUE(effect["objects"][0]["active"].get<bool>()) << name;
  }

  // Now ask the scene, after the next level is prepared (and more than 2 s
  // after the root effect was made), for each of them by name.
  std::vector<std::string> gone = {c.levelRoot};
  if (c.copy) gone.emplace_back(c.copy);
  if (c.rootEffect && (!c.copy || std::string(c.rootEffect) != c.copy)) gone.emplace_back(c.rootEffect);
  for (const std::string& object : gone) {
    json asking = script;
    asking["steps"].push_back({{"dump", object}});
    std::vector<json> again;
    std::string why;
    EXPECT_EQ(Play(asking, again, why), 1) << name << ": \"" << object << "\" is still a root of the scene";
    EXPECT_THAT(why, ::testing::HasSubstr("dump: no object \"" + object + "\"")) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(MadeAtRunTime, LevelLeftovers, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.stem); });

}  // namespace
}  // namespace game
