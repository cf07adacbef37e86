#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/MapScreen.h"

namespace game::testing {
namespace {

class MapScreenTest : public GameFixture {
 protected:
  engine::SceneObject& At(const std::string& path) {
    return runtime->Main().GetTransform().Find(path)->GetSceneObject();
  }
  MapScreen& Map() { return *At("Canvas/MapScreen").GetComponent<MapScreen>(); }
  std::string CellText(int cell, const char* child) {
    return At("Canvas/MapScreen/Card/Cell" + std::to_string(cell) + "/" + child).GetComponent<engine::TextLabel>()->Text();
  }
};

TEST_F(MapScreenTest, LevelsBeforeTheCurrentOneAreDoneAndTheRestToCome) {
  struct Case {
    int level;  // stored index
    int set, position;
    MapScreen::State state;
  };
  const Case cases[] = {
      {0, 0, 0, MapScreen::State::Current}, {0, 0, 1, MapScreen::State::ToCome},
      {8, 1, 2, MapScreen::State::Current}, {8, 1, 1, MapScreen::State::Done},
      {8, 0, 5, MapScreen::State::Done},    {8, 1, 3, MapScreen::State::ToCome},
      {8, 7, 5, MapScreen::State::ToCome},
      // Round two of the catalogue: everything was played once.
      {50, 0, 2, MapScreen::State::Current}, {50, 5, 0, MapScreen::State::Done},
  };
  for (const Case& c : cases) {
    Reset();
    Boot({.settings = {{"Level", c.level}}});
    EXPECT_EQ(MapScreen::StateOf(Game(), c.set, c.position), c.state)
        << "index " << c.level << ", set " << c.set << " position " << c.position;
  }
  EXPECT_EQ(MapScreen::NumberOf(Game(), 0, 2), 48 + 3) << "numbered as the player meets it in round two";
}

TEST_F(MapScreenTest, OpensOnTheSetBeingPlayedAndChangesNothingAboutWhatComesNext) {
  Boot({.settings = {{"Level", 8}}});
  const std::string before = Game().CurrentScenePrefab()->Name();
  runtime->Ui().Click(At("Canvas/MapButton"));
  Frame();
  ASSERT_TRUE(At("Canvas/MapScreen").ActiveSelf());
  EXPECT_EQ(Map().ShownSet(), 1);
  EXPECT_EQ(CellText(0, "State"), "Done");
  EXPECT_EQ(CellText(2, "State"), "Now");
  EXPECT_EQ(CellText(2, "Number"), "9");
  EXPECT_EQ(CellText(3, "State"), "");
  EXPECT_TRUE(At("Canvas/MapScreen/Card/Cell2/Picture").GetComponent<engine::Image>()->Sprite())
      << "every level has its picture";
  Map().NextSet();
  Map().NextSet();
  EXPECT_EQ(Map().ShownSet(), 3);
  EXPECT_EQ(CellText(0, "Number"), "19");
  Map().PreviousSet();
  Map().Close();
  EXPECT_EQ(Game().currentLevelIndex, 8);
  EXPECT_EQ(Game().CurrentScenePrefab()->Name(), before) << "the same level is still on screen";
  StartStage();
  Ui().OnLevelCompleted();
  Game().NextLevel();
  Frame();
  EXPECT_EQ(Game().currentLevelIndex, 9) << "and the next one is the one after it";
}

TEST_F(MapScreenTest, EveryCatalogueLevelHasItsPicture) {
  Boot();
  int levels = 0;
  for (const SetData& set : Game().gameData->sets) {
    for (const LevelData& level : set.Levels) {
      ++levels;
      EXPECT_TRUE(level.referanceImage) << level.levelPrefab.Path();
      if (level.referanceImage) {
        EXPECT_LE(level.referanceImage->width, 256) << "a small file";
      }
    }
  }
  EXPECT_EQ(levels, Game().GetLevelCount());
}

}  // namespace
}  // namespace game::testing
