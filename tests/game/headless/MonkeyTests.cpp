// A short seeded monkey soak over every catalogue level: nothing that must
// always hold breaks (scripts/soak.sh runs the long one).

#include "game/headless/Monkey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

TEST(MonkeySoak, ShortRunOverEveryLevelBreaksNothing) {
  engine::Log::SetConsole(false);
  TempFolder data;
  Monkey::Options options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  options.dataDir = data.Path();
  options.seed = 15;
  options.frames = 1800;
  options.framesPerSession = 300;
  Monkey::Report report;
  std::string error;
  ASSERT_TRUE(Monkey::Run(options, report, error)) << error;
  EXPECT_EQ(report.frames, 1800);
  EXPECT_EQ(report.sessions, 6);
  EXPECT_GT(report.taps + report.drags + report.clicks, 0);
  EXPECT_GE(report.levelsPlayed.size(), 3u) << "each session starts on the next catalogue level";
  EXPECT_EQ(report.Breaks(), 0) << ::testing::PrintToString(report.firstBreaks);
}

/// A copy of the shipped content whose catalogue is replaced by small levels
/// of the test's own, each on the same 8 x 14 floor, played by the monkey.
class MonkeySoakLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    std::filesystem::copy(RAGNAP_SOURCE_DIR "/content", content.Path(), std::filesystem::copy_options::recursive);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(content / name) << text; }
  /// The catalogue of `prefabs`, in order.
  void Catalogue(const std::vector<std::string>& prefabs) {
    std::string levels;
    for (const std::string& prefab : prefabs) {
      levels += std::string(levels.empty() ? "" : ", ") + R"({ "levelPrefab": ")" + prefab + R"(" })";
    }
    Write("catalogue.json", R"({ "sets": [ { "setName": "Test", "Levels": [ )" + levels + " ] } ] }");
  }
  Monkey::Report Play(int frames, int framesPerSession) {
    Monkey::Options options;
    options.contentDir = content.Path();
    options.dataDir = data.Path();
    options.frames = frames;
    options.framesPerSession = framesPerSession;
    Monkey::Report report;
    std::string error;
    EXPECT_TRUE(Monkey::Run(options, report, error)) << error;
    return report;
  }

  const std::string floor = R"({ "name": "Floor", "position": [0, -0.1, 0], "components": [ { "type": "BoxCollider", "size": [8, 0.2, 14] } ] })";
  TempFolder content, data;
};

// Boxes under the floor line: resting on a ledge, on a lift (kinematic), on
// another box and on a plate sunk a hair into a ledge are held up; one with nothing under it is falling, and its
// breaks count against its own level.
TEST_F(MonkeySoakLevels, UnderTheFloorOnlyWhatNothingFixedHoldsUpHasFallen) {
  const auto box = [](const char* name, const char* position) {
    return std::string(R"(, { "name": ")") + name + R"(", "position": )" + position +
           R"(, "components": [ { "type": "RigidBody", "mass": 1 }, { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] } ] })";
  };
  Write("levels/held.json", R"({ "name": "Level Held", "children": [ )" + floor +
                                R"(, { "name": "Ledge", "position": [0, -1.1, 0], "components": [ { "type": "BoxCollider", "size": [1, 0.2, 1] } ] })" +
                                box("On Ledge", "[0, -0.9, 0]") + box("On Box", "[0, -0.7, 0]") +
                                R"(, { "name": "Lift", "position": [2, -1.1, 0], "components": [ { "type": "RigidBody", "isKinematic": true, "useGravity": false }, { "type": "BoxCollider", "size": [1, 0.2, 1] } ] })" +
                                box("On Lift", "[2, -0.9, 0]") +
                                // A plate sunk into the ledge's top: the ray through it starts inside the ledge.
                                R"(, { "name": "Sunk Plate", "position": [-2, -1.0005, 0], "components": [ { "type": "RigidBody", "mass": 1 }, { "type": "BoxCollider", "size": [0.4, 0.002, 0.4] } ] })" +
                                R"(, { "name": "Low Ledge", "position": [-2, -1.1, 0], "components": [ { "type": "BoxCollider", "size": [1, 0.2, 1] } ] })" +
                                box("On Plate", "[-2, -0.899, 0]") + " ] }");
  Write("levels/void.json", R"({ "name": "Level Void", "children": [ )" + floor + box("Falling", "[0, -0.9, 0]") + " ] }");
  Catalogue({"levels/held.json", "levels/void.json"});
  Monkey::Report report = Play(240, 120);
  EXPECT_EQ(report.levelsPlayed.count("levels/held.json"), 1u);
  EXPECT_EQ(report.levelsPlayed.count("levels/void.json"), 1u);
  EXPECT_EQ(report.breaksByLevel.count("below floor in levels/held.json"), 0u) << ::testing::PrintToString(report.firstBreaks);
  EXPECT_GT(report.breaksByLevel["below floor in levels/void.json"], 100);
}

// A level won stays on screen under its panel while the game already counts
// the next one as current: what breaks there after the win is still the won
// level's.
TEST_F(MonkeySoakLevels, BreaksAfterAWinCountAgainstTheWonLevel) {
  // Once the stage runs, the slider carries its box into the goal, which wins;
  // the other box falls from the start.
  Write("levels/won.json", R"({ "name": "Level Won", "children": [ )" + floor + R"(,
    { "name": "Slider", "tag": "Bone", "position": [4, 1, 0], "components": [
      { "type": "RigidBody", "mass": 1, "useGravity": false }, { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] },
      { "type": "Water", "targetPosition": [-2, 1, 0], "time": 3 } ] },
    { "name": "Goal", "position": [0, 1, 0], "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [3, 0.5, 0.5] },
      { "type": "TriggerDetector", "withoutChildren": true, "targets": [ { "ref": "Slider" } ] } ] },
    { "name": "Falling", "position": [0, -0.9, 0], "components": [
      { "type": "RigidBody", "mass": 1 }, { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] } ] } ] })");
  Write("levels/next.json", R"({ "name": "Level Next", "children": [ )" + floor + " ] }");
  Catalogue({"levels/won.json", "levels/next.json"});
  Monkey::Report report = Play(1200, 1200);
  ASSERT_GE(report.outcomes, 1) << "the stage started and the level was won";
  EXPECT_GT(report.breaksByLevel["below floor in levels/won.json"], 100);
  EXPECT_EQ(report.breaksByLevel.count("below floor in levels/next.json"), 0u) << ::testing::PrintToString(report.firstBreaks);
}

}  // namespace
}  // namespace game
