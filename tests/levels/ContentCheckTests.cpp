#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/TempFolder.h"
#include "engine/platform/Log.h"
#include "game/GameRuntime.h"
#include "game/tools/ContentCheck.h"

namespace game {
namespace {

/// The shipped content, copied into `content` to be broken there.
void CopyShippedContent(const TempFolder& content) {
  std::filesystem::copy(RAGNAP_SOURCE_DIR "/content", content.Path(), std::filesystem::copy_options::recursive);
}

/// The game on `content`, keeping its settings in `data`; null with `error` set when it refuses to start.
std::unique_ptr<GameRuntime> Start(const TempFolder& content, const TempFolder& data, std::string& error) {
  GameOptions options;
  options.contentDir = content.Path();
  options.dataDir = data.Path();
  return GameRuntime::Create(std::move(options), error);
}

TEST(ContentCheck, ShippedContentIsClean) {
  std::ostringstream out;
  EXPECT_EQ(CheckContent(RAGNAP_SOURCE_DIR "/content", out), 0) << out.str();
  // The leading space matters: without it "10 errors" would match as well.
  EXPECT_NE(out.str().find(" 0 errors"), std::string::npos) << out.str();
}

TEST(ContentCheck, BrokenCatalogueAndLevelAreNamedAndFail) {
  TempFolder content;
  CopyShippedContent(content);
  std::ofstream(content / "catalogue.json") << R"({ "sets": [ { "setName": "Empty", "Levels": [] } ] })";
  std::ofstream(content / "levels/pillow.json")
      << R"({ "name": "Level 2", "children": [ { "name": "Zone", "components": [ { "type": "TriggerDetector", "targets": [ { "ref": "Nobody" } ] } ] } ] })";
  std::ostringstream out;
  EXPECT_EQ(CheckContent(content.Path(), out), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("catalogue.json: GameData: sets: the catalogue needs at least one level"), std::string::npos) << text;
  EXPECT_NE(text.find("levels/pillow.json: Level 2/Zone: TriggerDetector.targets[0]: dangling reference: no object \"Nobody\""),
            std::string::npos)
      << text;
}

TEST(ContentCheck, FoldersWhereFilesAreExpectedAreReportedAndTheGameStillStarts) {
  TempFolder content;
  TempFolder data;
  CopyShippedContent(content);
  for (const char* name : {"ads.json", "remote_config.json"}) {
    std::filesystem::remove(content / name);
    std::filesystem::create_directories(content / name / "inner");
  }
  std::ostringstream out;
  EXPECT_EQ(CheckContent(content.Path(), out), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("ads.json: a folder where a file is expected"), std::string::npos) << text;
  EXPECT_NE(text.find("remote_config.json: a folder where a file is expected"), std::string::npos) << text;

  engine::LogCapture log;
  std::string error;
  auto runtime = Start(content, data, error);
  ASSERT_NE(runtime, nullptr) << error;
  runtime->Frame(1.0f / 60.0f);
  EXPECT_EQ(log.CountStartingWith((content / "ads.json").string() + ": cannot be read: a folder"), 1);
  EXPECT_EQ(log.CountStartingWith((content / "remote_config.json").string() + ": cannot be read: a folder"), 1);
}

TEST(ContentCheck, ALevelNestingTheMainSceneIsReportedAndNotBuiltInPlay) {
  TempFolder content;
  TempFolder data;
  CopyShippedContent(content);
  std::ofstream(content / "levels/teddy.json")
      << R"({ "name": "Level 1", "children": [ { "name": "Again", "template": "main.json" } ] })";
  std::ostringstream out;
  EXPECT_EQ(CheckContent(content.Path(), out), 1);
  EXPECT_NE(out.str().find("levels/teddy.json: Level 1/Again: template: \"main.json\" is a whole scene; it cannot be "
                           "nested in another template"),
            std::string::npos)
      << out.str();

  engine::LogCapture log;
  std::string error;
  auto runtime = Start(content, data, error);
  ASSERT_NE(runtime, nullptr) << error;
  runtime->Frame(1.0f / 60.0f);
  const size_t objects = runtime->Scene().Roots().size();
  for (int i = 0; i < 10; ++i) runtime->Frame(1.0f / 60.0f);
  EXPECT_EQ(runtime->Scene().Roots().size(), objects) << "no second game is built frame after frame";
  EXPECT_EQ(log.CountStartingWith("levels/teddy.json: Level 1/Again: template: \"main.json\" is a whole scene"), 1);
}

TEST(ContentCheck, TriggerTheDragRayHitsOverABoneStartIsAWarning) {
  // On a layer the drag ray hits, the zone is also an error of its own: it
  // takes presses wherever it is.
  struct Case {
    int layer;
    bool warned;
  };
  for (const Case c : {Case{0, true}, Case{2, false}}) {
    TempFolder content;
    CopyShippedContent(content);
    nlohmann::json level;
    std::ifstream(content / "levels/futon.json") >> level;
    for (auto& child : level["children"]) {
      if (child["name"] == "Futon Zone") {
        child["position"] = {-0.6, 0.5, -1.3};  // over the sleeper as he starts
        child["layer"] = c.layer;
      }
    }
    std::ofstream(content / "levels/futon.json") << level.dump(1);
    std::ostringstream out;
    CheckContent(content.Path(), out);
    EXPECT_EQ(out.str().find("levels/futon.json: 1080x1920: Futon Zone: a trigger on layer 0, which the drag ray hits") !=
                  std::string::npos,
              c.warned)
        << out.str();
    const bool warned =
        out.str().find("warning: levels/futon.json: Futon Zone: a trigger on layer 0, which the drag ray hits, covers where bone") !=
        std::string::npos;
    EXPECT_EQ(warned, c.warned) << "layer " << c.layer << "\n" << out.str();
  }
}

nlohmann::json& Child(nlohmann::json& node, const std::string& name) {
  for (auto& child : node["children"]) {
    if (child["name"] == name) return child;
  }
  ADD_FAILURE() << "no child " << name;
  static nlohmann::json none;
  return none;
}

/// Each check played on screen, on a copy of the content broken for it: the
/// shipped content passes them all (ShippedContentIsClean), each broken copy
/// fails with the check's own message.
TEST(ContentCheck, LevelsBrokenForWhatThePlayerMeetsAreNamedAndFail) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(nlohmann::json&)> breakIt;
    const char* message;
  };
  const Case cases[] = {
      {"a goal zone off the side of the picture", "levels/pillow.json",
       [](nlohmann::json& level) { Child(level, "Pillow Zone")["position"] = {3.0, 0.45, 0.6}; },
       "levels/pillow.json: 1080x1920: Pillow Zone: the goal zone reaches out of the camera's view"},
      {"a HUD panel laid out over the goal", "main.json",
       [](nlohmann::json& main) {
         // The HUD layout places the coin counter per screen shape: grown there.
         std::function<void(nlohmann::json&)> grow = [&grow](nlohmann::json& object) {
           if (object.contains("components")) {
             for (auto& component : object["components"]) {
               if (component["type"] != "HudLayout") continue;
               for (auto& placement : component["items"]) {
                 if (placement["item"]["ref"] == "Canvas/Coins") placement["portraitSize"] = {1000, 1000};
               }
             }
           }
           if (object.contains("children")) {
             for (auto& child : object["children"]) grow(child);
           }
         };
         grow(main);
       },
       "levels/futon.json: 1080x1920: Futon Zone: the goal zone lies partly under a HUD panel"},
      {"an opaque board between the camera and the goal", "levels/pillow.json",
       [](nlohmann::json& level) {
         level["children"].push_back({{"name", "Board"},
                                      {"position", {0.3, 1.2, 0.3}},
                                      {"scale", {1.6, 0.05, 1.6}},
                                      {"components", {{{"type", "MeshRenderer"}, {"mesh", "Box"}}}}});
       },
       "levels/pillow.json: 1920x1080: Pillow Zone: the goal zone is hidden from the camera by Board"},
      {"a goal zone on a layer the drag ray hits", "levels/pillow.json",
       [](nlohmann::json& level) { Child(level, "Pillow Zone")["layer"] = 0; },
       "levels/pillow.json: 1080x1920: Pillow Zone: a trigger on layer 0, which the drag ray hits, with no movable body"},
      {"a knife whose trigger is only its own size", "levels/knife.json",
       [](nlohmann::json& level) {
         nlohmann::json& knife = Child(level, "Knife");
         nlohmann::json kept = nlohmann::json::array();
         for (auto& component : knife["components"]) {
           if (component["type"] != "PickUpColumn") kept.push_back(component);
         }
         knife["components"] = kept;
       },
       "levels/knife.json: 1080x1920: Knife: Knife: a hand drawn over the item floats at"},
      {"a lamp that counts only a touch of its bulb", "templates/props/lamp.json",
       [](nlohmann::json& lamp) {
         nlohmann::json& bulb = Child(lamp, "Bulb");
         bulb["children"] = nlohmann::json::array();
       },
       "levels/lamp.json: 1080x1920: Lamp/Bulb: LightHandler: a hand drawn over the prop floats at"},
  };
  for (const Case& c : cases) {
    TempFolder content;
    CopyShippedContent(content);
    nlohmann::json json;
    {
      std::ifstream in(content / c.file);
      json = nlohmann::json::parse(in, nullptr, true, true);  // level files may open with a comment
    }
    c.breakIt(json);
    std::ofstream(content / c.file) << json.dump(1);
    std::ostringstream out;
    EXPECT_EQ(CheckContent(content.Path(), out), 1) << c.what << "\n" << out.str();
    EXPECT_NE(out.str().find(c.message), std::string::npos) << c.what << "\n" << out.str();
  }
}


TEST(ContentCheck, AnEmptyFolderHasNoContentAndFails) {
  TempFolder empty;
  std::ostringstream out;
  EXPECT_EQ(CheckContent(empty.Path(), out), 1);
  EXPECT_NE(out.str().find(empty.Path().string() + ": no content here"), std::string::npos) << out.str();
}

TEST(ContentCheck, ADamagedFontIsNamed) {
  TempFolder content;
  CopyShippedContent(content);
  std::filesystem::resize_file(content / "fonts/DejaVuSans.ttf", 1000);
  std::ofstream(content / "fonts/empty.ttf").close();
  std::ostringstream out;
  EXPECT_EQ(CheckContent(content.Path(), out), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("fonts/DejaVuSans.ttf: table '"), std::string::npos) << text;
  EXPECT_NE(text.find("fonts/empty.ttf: too short for a font (0 bytes)"), std::string::npos) << text;
  EXPECT_NE(text.find(" 2 errors"), std::string::npos) << text;
}

TEST(ContentCheck, AHugeOrDeepLevelIsNamedWithoutBuildingIt) {
  TempFolder content;
  CopyShippedContent(content);
  // Made here: a level of brackets (the shape that took gigabytes to hold
  // as a tree) and one past the byte limit.
  std::ofstream(content / "levels/deep.json") << std::string(500000, '[') << std::string(500000, ']');
  std::ofstream(content / "levels/huge.json") << "[" << std::string(5 * 1024 * 1024, ' ') << "]";
  std::ostringstream out;
  EXPECT_EQ(CheckContent(content.Path(), out), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("levels/deep.json: too deep for a content file: arrays and objects nest deeper than 128\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("levels/huge.json: too big for a content file: 5.0 MiB, over the limit of 4 MiB\n"),
            std::string::npos)
      << text;
}

TEST(ContentCheck, AFlatCharacterIsNamedAndItsLevelIsNotPlayed) {
  TempFolder content;
  TempFolder data;
  CopyShippedContent(content);
  std::string level;
  {
    std::ifstream in(content / "levels/teddy.json");
    level.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string nested = "\"template\": \"templates/sleeper.json\",";
  const size_t at = level.find(nested);
  ASSERT_NE(at, std::string::npos);
  level.insert(at + nested.size(), " \"scale\": [1, 0, 1],");
  std::ofstream(content / "levels/teddy.json") << level;
  std::ostringstream out;
  EXPECT_EQ(CheckContent(content.Path(), out), 1);
  EXPECT_NE(out.str().find("levels/teddy.json: Level 1/Character/Hips: RigidBody.scale: the object's scale in the world"),
            std::string::npos)
      << out.str();

  engine::LogCapture log;
  std::string error;
  auto runtime = Start(content, data, error);
  ASSERT_NE(runtime, nullptr) << error;
  for (int i = 0; i < 120; ++i) runtime->Frame(1.0f / 60.0f);
  EXPECT_EQ(log.CountStartingWith("Level 1 (levels/teddy.json) is not played: its content holds values the physics "
                                  "cannot run with"),
            1);
  EXPECT_EQ(runtime->Scene().Find("Level 1"), nullptr) << "refused, not played as NaN";
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("nan"), std::string::npos) << line;
}

TEST(GameRuntime, MainSceneWithoutTheGameControllerIsRefusedWithAMessage) {
  TempFolder content;
  TempFolder data;
  CopyShippedContent(content);
  std::ofstream(content / "main.json") << R"({ "name": "Main", "children": [ { "name": "Camera" } ] })";
  std::string error;
  EXPECT_EQ(Start(content, data, error), nullptr);
  EXPECT_EQ(error, "main scene: main.json: needs a GameManager");
}

}  // namespace
}  // namespace game
