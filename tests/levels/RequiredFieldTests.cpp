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

/// The object holding the first component of `type` in `node`'s tree, with
/// its path.
json* FindObjectWith(json& node, const std::string& type, const std::string& parent, std::string& path) {
  const std::string here = (parent.empty() ? "" : parent + "/") + node.value("name", std::string("Object"));
  if (node.contains("components")) {
    for (const json& component : node["components"]) {
      if (component.value("type", "") == type) {
        path = here;
        return &node;
      }
    }
  }
  if (node.contains("children")) {
    for (json& child : node["children"]) {
      if (json* found = FindObjectWith(child, type, here, path)) return found;
    }
  }
  return nullptr;
}

/// The first component of `type` in `node`'s tree, with the path of its object.
json* FindComponent(json& node, const std::string& type, const std::string& parent, std::string& path) {
  json* object = FindObjectWith(node, type, parent, path);
  if (!object) return nullptr;
  for (json& component : (*object)["components"]) {
    if (component.value("type", "") == type) return &component;
  }
  return nullptr;
}

/// The check fails naming `message`, and the game, played by the level's own
/// `script` to where the prop would use what is missing, refuses the level
/// with the same words and runs nothing of it.
void ExpectCheckedAndRefused(const std::filesystem::path& content, const std::string& file,
                             const std::string& message, const char* scriptName) {
  std::ostringstream out;
  EXPECT_EQ(CheckContent(content, out), 1) << out.str();
  EXPECT_NE(out.str().find(message), std::string::npos) << out.str();

  engine::LogCapture log;
  engine::Log::SetConsole(false);
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse(ReadJsonFile(std::string(RAGNAP_SOURCE_DIR) + "/tests/levels/" + scriptName + ".json"),
                            script, error))
      << error;
  std::vector<json> trace;
  RunnerOptions options;
  options.contentDir = content;
  options.captured = &trace;
  HeadlessRunner::Run(script, options, error);  // its steps on the level's objects cannot be done
  engine::Log::SetConsole(true);
  EXPECT_TRUE(log.Contains(message)) << "the refusal names file, object and what is missing";
  int refusals = 0;
  for (const std::string& line : log.Lines()) refusals += line.find("(" + file + ") is not played") != std::string::npos;
  EXPECT_GE(refusals, 1);
  for (const json& line : trace) {
    EXPECT_NE(line.value("kind", ""), "outcome") << "nothing of the refused level ran: " << line.dump();
  }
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

  ExpectCheckedAndRefused(content.Path(), file, message, c.script);
}

INSTANTIATE_TEST_SUITE_P(Props, RequiredFields, ::testing::ValuesIn(kRequiredCases),
                         [](const ::testing::TestParamInfo<RequiredCase>& param) {
                           std::string name = std::string(param.param.type) + "_" + param.param.field;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

/// Something a prop takes from the scene when it runs, not from a field of
/// its own, taken away from the shipped level that uses it.
struct NeedCase {
  const char* name;
  const char* level;
  const char* type;
  const char* script;
  const char* need;  // as it appears in the message, after "Type: "
  void (*breakIt)(json& object, json& component);
};

void DropBody(json& object, json&) {
  json& components = object["components"];
  for (auto it = components.begin(); it != components.end(); ++it) {
    if (it->value("type", "") == "RigidBody") {
      components.erase(it);
      return;
    }
  }
  FAIL() << "no RigidBody to take away";
}

// The dog's own object has no face: pointed there, the last hit has none to wake.
void AimAtTheDog(json& object, json& component) { component["target"] = json{{"ref", object.value("name", "")}}; }

const NeedCase kNeedCases[] = {
    {"CarBody", "road", "Car", "road_fail", "needs a RigidBody to drive on \"Car\"", DropBody},
    {"TrainBody", "train", "Train", "train_fail", "needs a RigidBody to drive on \"Train\"", DropBody},
    {"WeightBody", "balloon", "Weight", "balloon_win", "needs a RigidBody to fall with on \"Weight Left\"", DropBody},
    {"AnimalFace", "dog", "Animal", "dog_win", "needs an Emoji on its target on \"Dog\"", AimAtTheDog},
};


class UnmetNeeds : public ::testing::TestWithParam<NeedCase> {};

TEST_P(UnmetNeeds, ALevelLackingOneFailsTheCheckAndIsRefusedAtLoadWithoutACrash) {
  const NeedCase& c = GetParam();
  TempFolder content;
  std::filesystem::copy(RAGNAP_SOURCE_DIR "/content", content.Path(), std::filesystem::copy_options::recursive);
  const std::string file = std::string("levels/") + c.level + ".json";
  json level = ReadJsonFile(content / file);
  std::string path;
  json* object = FindObjectWith(level, c.type, "", path);
  ASSERT_NE(object, nullptr) << c.type << " in " << file;
  std::string unused;
  c.breakIt(*object, *FindComponent(*object, c.type, "", unused));
  std::ofstream(content / file) << level.dump(1);
  const std::string message =
      file + ": " + path + ": " + c.type + ": " + c.need + "; the game cannot play this without it";

  ExpectCheckedAndRefused(content.Path(), file, message, c.script);
}

INSTANTIATE_TEST_SUITE_P(Props, UnmetNeeds, ::testing::ValuesIn(kNeedCases),
                         [](const ::testing::TestParamInfo<NeedCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game
