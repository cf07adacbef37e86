#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"
#include "engine/platform/Log.h"
#include "game/headless/HeadlessRunner.h"
#include "game/tools/ContentCheck.h"

namespace game {
namespace {

using nlohmann::json;

json ReadJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}

/// The first component of `type` in `node`'s tree, with the path of its object.
json* FindComponent(json& node, const std::string& type, const std::string& parent, std::string& path) {
  const std::string here = (parent.empty() ? "" : parent + "/") + node.value("name", std::string("Object"));
  if (node.contains("components")) {
    for (json& component : node["components"]) {
      if (component.value("type", "") == type) {
        path = here;
        return &component;
      }
    }
  }
  if (node.contains("children")) {
    for (json& child : node["children"]) {
      if (json* found = FindComponent(child, type, here, path)) return found;
    }
  }
  return nullptr;
}

/// A prop field the game uses without looking, left out of the shipped level
/// that uses it; `script` plays that level to the moment the field is used.
struct RequiredCase {
  const char* level;
  const char* type;
  const char* field;   // as it appears in the message
  const char* script;  // from tests/levels
  const char* kind;    // the reference's kind in the message
};

const RequiredCase kRequiredCases[] = {
    {"stretch", "DistanceChecker", "emoji", "stretch_win", "Emoji"},
    {"dog", "Animal", "sleepBar", "dog_win", "Slider"},
    {"balloon", "Weight", "otherWeight", "balloon_win", "Weight"},
    {"cat", "Cat", "rootBone", "cat_win", "RigidBody"},
    {"train", "TrainDoor", "triggerDetector", "train_win", "TriggerDetector"},
    {"boat", "Boat", "triggerDetector", "boat_win", "TriggerDetector"},
    {"wife", "Wife", "target", "wife_fail", "Transform"},
    {"road", "Car", "counterText", "road_win", "TextLabel"},
    {"ufo", "UFO", "hips", "ufo_fail", "RigidBody"},
    {"flashlight", "Flashlight", "target", "flashlight_fail", "Transform"},
    {"balloon", "HotAirBalloon", "balloon", "balloon_win", "RigidBody"},
    {"house", "House", "door", "house_win", "Transform"},
    {"elevator", "Elevator", "doors[0].obj", "elevator_win", "Transform"},
};

class RequiredFields : public ::testing::TestWithParam<RequiredCase> {};

TEST_P(RequiredFields, ALevelWithoutOneFailsTheCheckAndIsRefusedAtLoadWithoutACrash) {
  const RequiredCase& c = GetParam();
  TempFolder content;
  std::filesystem::copy(RAGNAP_SOURCE_DIR "/content", content.Path(), std::filesystem::copy_options::recursive);
  const std::string file = std::string("levels/") + c.level + ".json";
  json level = ReadJsonFile(content / file);
  std::string path;
  json* component = FindComponent(level, c.type, "", path);
  ASSERT_NE(component, nullptr) << c.type << " in " << file;
  const std::string field = c.field;
  if (const auto bracket = field.find('['); bracket != std::string::npos) {
    (*component)[field.substr(0, bracket)][0].erase(field.substr(field.find('.') + 1));
  } else {
    ASSERT_EQ(component->erase(field), 1u) << field;
  }
  std::ofstream(content / file) << level.dump(1);
  const std::string message = file + ": " + path + ": " + c.type + "." + field + ": a required reference (" + c.kind +
                              ") that is not set; the game cannot play this without it";

  std::ostringstream out;
  EXPECT_EQ(CheckContent(content.Path(), out), 1) << out.str();
  EXPECT_NE(out.str().find(message), std::string::npos) << out.str();

  // The level's own script, played to where the prop would use the field.
  engine::LogCapture log;
  engine::Log::SetConsole(false);
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse(ReadJsonFile(std::string(RAGNAP_SOURCE_DIR) + "/tests/levels/" + c.script + ".json"),
                            script, error))
      << error;
  std::vector<json> trace;
  RunnerOptions options;
  options.contentDir = content.Path();
  options.captured = &trace;
  HeadlessRunner::Run(script, options, error);  // its steps on the level's objects cannot be done
  engine::Log::SetConsole(true);
  EXPECT_TRUE(log.Contains(message)) << "the refusal names file, object and field";
  int refusals = 0;
  for (const std::string& line : log.Lines()) refusals += line.find("(" + file + ") is not played") != std::string::npos;
  EXPECT_GE(refusals, 1);
  for (const json& line : trace) {
    EXPECT_NE(line.value("kind", ""), "outcome") << "nothing of the refused level ran: " << line.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Props, RequiredFields, ::testing::ValuesIn(kRequiredCases),
                         [](const ::testing::TestParamInfo<RequiredCase>& param) {
                           std::string name = std::string(param.param.type) + "_" + param.param.field;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace game
