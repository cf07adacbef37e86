#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/ui/TextLabel.h"
#include "game/core/Coin.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/input/Tutorial.h"

namespace game::testing {
namespace {

/// A catalogue of sets with the given level counts; each level is a tiny
/// template named "S<set>L<level>" so tests can see which one is played, with
/// a tutorial hand inside when `hands` is set.
engine::AssetRef<GameData> Catalogue(std::initializer_list<int> counts, bool hands = false) {
  auto data = std::make_shared<GameData>();
  int s = 0;
  for (int count : counts) {
    SetData set;
    for (int l = 0; l < count; ++l) {
      auto level = std::make_shared<engine::TemplateAsset>();
      level->root = {{"name", "S" + std::to_string(s) + "L" + std::to_string(l)}};
      // The doubled braces make "children" and "components" JSON arrays that hold one object each;
      // with one pair fewer, nlohmann::json would build a plain object instead.
      if (hands) level->root["children"] = {{{"name", "Hand"}, {"components", {{{"type", "Tutorial"}}}}}};
      LevelData entry;
      entry.levelPrefab = engine::AssetRef<engine::TemplateAsset>(level);
      set.Levels.push_back(entry);
    }
    data->sets.push_back(set);
    ++s;
  }
  return engine::AssetRef<GameData>(data);
}

class GameManagerTest : public GameFixture {
 protected:
  // Boots with the given sets and default order; `level` goes in as the stored index, as if left
  // by an earlier session. `hands` is read here, so a test that wants tutorial hands must set it
  // before this call.
  void BootWith(std::initializer_list<int> sets, std::string order, int level = 0,
                std::vector<std::pair<std::string, std::string>> remote = {}) {
    BootOptions options;
    options.settings = {{"Level", level}};
    options.remote = std::move(remote);
    auto catalogue = Catalogue(sets, hands);
    // Catalogue and order are swapped in before the first frame, so the first level prepared
    // already comes from them. The lambda holds its own copy of the reference, which keeps the
    // catalogue alive during the boot.
    options.beforeFirstFrame = [catalogue, order](GameRuntime&) {
      GameManager::instance->gameData = catalogue;
      GameManager::instance->defaultLevelIndexList = order;
    };
    Boot(options);
  }
  std::string Label() { return Ui().levelCountText->Text(); }
  bool hands = false;
};

// The index runs on without end and wraps over the total of 3 + 2 = 5 levels. Index 14 leaves 14 %
// 5 = 4; taking off the three levels of set 0 gives set 1, position 1.
TEST_F(GameManagerTest, CatalogueArithmeticWrapsOverSetsOfThreeAndTwo) {
  BootWith({3, 2}, "0,1,2");
  struct Case {
    int index, set, position;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 1, 0}, {4, 1, 1},
                        {5, 0, 0}, {6, 0, 1}, {10, 0, 0}, {14, 1, 1}};
  for (const Case& c : cases) {
    Game().currentLevelIndex = c.index;
    EXPECT_EQ(Game().CalculatedSetIndex(), c.set) << "index " << c.index;
    EXPECT_EQ(Game().CalculatedLevelNewIndex(), c.position) << "index " << c.index;
  }
  EXPECT_EQ(Game().GetLevelCount(), 5);
}

// Five levels make index 5 wrap to the first one, while the label is counted from the unwrapped
// index: 5 + 1 = 6.
TEST_F(GameManagerTest, IndexPastTheCatalogueReplaysTheFirstLevelUnderItsOwnNumber) {
  BootWith({3, 2}, "0,1,2", /*level=*/5);
  EXPECT_EQ(Level()->Name(), "S0L0");
  EXPECT_EQ(Label(), "Level 6");
}

TEST_F(GameManagerTest, EachPreparationPlaysTheNextEntryAndReplacesTheLevel) {
  BootWith({3, 2}, "0,1,2", /*level=*/2);
  EXPECT_EQ(Level()->Name(), "S0L2");
  // This reference turns false once its object is destroyed, so it can be tested after the level
  // has gone; a raw pointer would dangle.
  engine::Ref<engine::SceneObject> old = Level();
  // Completing moves the index from 2 to 3 and NextLevel prepares that entry, the first of set 1.
  // The frame afterwards is needed because the old instance only goes at the end of a frame.
  Game().LevelCompleted();
  Game().NextLevel();
  Frame();
  EXPECT_FALSE(old) << "the previous level instance is destroyed";
  EXPECT_EQ(Level()->Name(), "S1L0");
  EXPECT_EQ(Label(), "Level 4");
}

TEST_F(GameManagerTest, RemovedPositionIsSkippedOnceAndSaved) {
  // The remote order leaves out 2 and repeats 4 at the end, so it still has five entries for the
  // five positions.
  BootWith({5}, "0,1,2,3,4", /*level=*/2, {{"level_index_value", "0,1,3,4,4"}});
  EXPECT_EQ(Game().deletedLevelIndexes, std::vector<int>({2}));
  // Position 2 was removed: the index moves on to 3, whose entry is level 4.
  EXPECT_EQ(Game().currentLevelIndex, 3);
  // The skip itself is stored, although no level has been completed since the boot.
  EXPECT_EQ(runtime->Settings().GetInt("Level"), 3);
  EXPECT_EQ(Level()->Name(), "S0L4");
}

TEST_F(GameManagerTest, EmptyRemoteOrderUsesTheDefault) {
  // The default is reversed on purpose: a fall back to plain catalogue order would give 0,1,2 and
  // play S0L0.
  BootWith({3}, "2,1,0", 0, {{"level_index_value", ""}});
  EXPECT_EQ(Game().LevelList(), std::vector<int>({2, 1, 0}));
  EXPECT_TRUE(Game().deletedLevelIndexes.empty());
  EXPECT_EQ(Level()->Name(), "S0L2");
}

TEST_F(GameManagerTest, UnusableRemoteOrdersFallBackToTheDefaultWithALogLine) {
  struct Case {
    const char* remote;
    bool rejected;
    std::vector<int> used;
  };
  // For this set of three, an order is usable when each entry is a whole number from 0 to 2 and
  // there are at least three entries. Longer lists and repeats pass. One bad entry rejects the
  // whole list instead of being dropped from it.
  const Case cases[] = {
      {"0, 1 ,2", false, {0, 1, 2}},  // blanks around digits are fine
      {"2,2,2", false, {2, 2, 2}},    // repeats are a designer's choice
      {"0,1,2,0", false, {0, 1, 2, 0}},
      {",", true, {0, 1, 2}},
      {"0,,1", true, {0, 1, 2}},
      {"a,b,c", true, {0, 1, 2}},
      {"0,1", true, {0, 1, 2}},    // position 2 would have no level
      {"0,1,5", true, {0, 1, 2}},  // level 5 does not exist in the set
      {"0,1,-1", true, {0, 1, 2}},
      {"0,1,99999999999", true, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    Reset();
    BootWith({3}, "0,1,2", 0, {{"level_index_value", c.remote}});
    EXPECT_EQ(Game().LevelList(), c.used) << c.remote;
    // The message quotes the raw remote text, which ties the log line to this case; accepted
    // orders must log no such line.
    EXPECT_EQ(log.CountStartingWith("Level order \"" + std::string(c.remote) + "\" does not fit"), c.rejected ? 1 : 0)
        << c.remote;
    EXPECT_TRUE(Level()) << c.remote;
  }
}

// Neither 7 nor x is usable, so the order is made up from the catalogue. It has four entries, not
// 2 + 4 = 6, because positions count within a set and the longest set has four levels.
TEST_F(GameManagerTest, BrokenDefaultOrderPlaysTheCatalogueInOrder) {
  BootWith({2, 4}, "7,x");
  EXPECT_EQ(Game().LevelList(), std::vector<int>({0, 1, 2, 3}));
  EXPECT_EQ(Level()->Name(), "S0L0");
}

TEST_F(GameManagerTest, ALevelRootWhoseNameIsNotAStringIsStillPlayed) {
  BootOptions options;
  auto catalogue = Catalogue({2});
  for (const nlohmann::json& name : {nlohmann::json(5), nlohmann::json::array({"a"}), nlohmann::json(nullptr)}) {
    auto level = std::make_shared<engine::TemplateAsset>();
    level->root = {{"name", name}, {"children", nlohmann::json::array({{{"name", "Inside"}}})}};
    // The reference gives read-only access, hence the cast. It changes the shared catalogue in
    // place, so each pass overwrites level 1 with a root that has the next bad name.
    const_cast<GameData&>(*catalogue).sets[0].Levels[1].levelPrefab = engine::AssetRef<engine::TemplateAsset>(level);
    Reset();
    options.beforeFirstFrame = [catalogue](GameRuntime&) {
      GameManager::instance->gameData = catalogue;
      GameManager::instance->defaultLevelIndexList = "0,1";
    };
    options.settings = {{"Level", 1}};
    // nlohmann::json throws when a number, an array or null is read as a string, so an unchecked
    // read of the name would end the boot here.
    ASSERT_NO_THROW(Boot(options)) << name.dump();
    ASSERT_NE(Level(), nullptr) << name.dump();
    EXPECT_EQ(Level()->Name(), "Object") << name.dump();
    // The child proves that only the name is replaced by "Object" and the rest of the template is
    // still built.
    EXPECT_NE(Level("Inside"), nullptr) << name.dump();
    EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& l) { return l.ends_with("Object: name: expected a string"); }))
        << ::testing::PrintToString(log.Lines());
  }
}

TEST_F(GameManagerTest, CompletingAddsCoinsSavesAndReportsTheCompletedLevel) {
  BootWith({3}, "0,1,2");
  Game().LevelCompleted();
  EXPECT_EQ(Game().currentLevelIndex, 1);
  EXPECT_EQ(Coin::Get(runtime->Settings()), 100);
  EXPECT_EQ(CountAnalytics("level_completed", 1), 1);
  EXPECT_TRUE(log.Contains("Kestrum level completed: 1"));
  engine::SettingsStore reread(data.Path() / "settings.json");
  reread.Inspect();
  EXPECT_EQ(reread.GetInt("Level"), 1);
  EXPECT_EQ(reread.GetInt("Coin"), 100);
}

TEST_F(GameManagerTest, RestartReportsTheLevelAndKeepsTheIndex) {
  BootWith({3}, "0,1,2", 1);
  Game().RestartLevel();
  EXPECT_EQ(Game().currentLevelIndex, 1);
  EXPECT_TRUE(Game().IsLevelRestarted());
  // Index 1 is reported as level 2, the number the player sees.
  EXPECT_EQ(CountAnalytics("level_restarted", 2), 1);
  EXPECT_TRUE(log.Contains("Kestrum level restarted: 2"));
}

TEST_F(GameManagerTest, TutorialIsRemovedFromLevelTwoOn) {
  hands = true;  // every level of this catalogue carries its own tutorial hand
  BootWith({3}, "0,1,2");
  // Level 1 is prepared a second time, to show that a rebuilt first level keeps its hand too.
  Game().FailRestartLevel();
  Frame();
  ASSERT_NE(Game().CurrentScenePrefab(), nullptr);
  EXPECT_NE(Game().CurrentScenePrefab()->GetComponentInChildren<Tutorial>(), nullptr) << "level 1 keeps its hand";
  // Level 2 is prepared while level 1 (hand still up) waits for the end of the
  // frame to go: the hand removed is the new level's.
  Game().LevelCompleted();
  Game().NextLevel();
  Frame();
  // The search covers the whole scene, so it fails if either the old level's hand or the new one's
  // is left.
  EXPECT_EQ(runtime->Scene().FindObjectOfType<Tutorial>(), nullptr);
}

TEST_F(GameManagerTest, PreparationResetsLightsAndTheDragController) {
  BootWith({3}, "0,1,2");
  // Each value is moved away from its default first, otherwise the checks would pass even if
  // preparation reset nothing. They follow without a frame in between, so the reset has to happen
  // inside FailRestartLevel.
  Game().directionalLight->intensity = 0.2f;
  runtime->Renderer().ambientIntensity = 0.3f;
  Joints().ready = true;
  Joints().height = 2.0f;
  Game().FailRestartLevel();
  EXPECT_EQ(Game().directionalLight->intensity, 1.0f);
  EXPECT_EQ(runtime->Renderer().ambientIntensity, 1.0f);
  EXPECT_FALSE(Joints().ready);
  EXPECT_EQ(Joints().height, 0.6f);
  // The cover was set to 1 and took its first fade step at once.
  EXPECT_GT(Ui().blackScreen->Alpha(), 0.9f);
  EXPECT_LT(Ui().blackScreen->Alpha(), 1.0f);
  Seconds(1.0f);
  EXPECT_EQ(Ui().blackScreen->Alpha(), 0.0f);
}

TEST_F(GameManagerTest, EscapeAsksTheAppToQuit) {
  BootWith({3}, "0,1,2");
  Input().PressKey(engine::Key::Escape);
  Frame();
  // The key only raises a flag on the scene's time, and the test can go on reading the scene after
  // it.
  EXPECT_TRUE(runtime->Scene().GetTime().quitRequested);
}

}  // namespace
}  // namespace game::testing
