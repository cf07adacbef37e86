#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/ui/TextLabel.h"
#include "game/core/GameManager.h"
#include "game/ui/GoalHintDisplay.h"

namespace game::testing {
namespace {

class GoalHintDisplayTest : public GameFixture {
 protected:
  engine::TextLabel& Label(const std::string& path) {
    engine::Transform* t = runtime->Main().GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->GetSceneObject().GetComponent<engine::TextLabel>();
  }
};

TEST_F(GoalHintDisplayTest, ThePlayCardSaysTheLevelsGoalAndHowItIsLost) {
  struct Case {
    const char* level;
    const char* text;
    const char* loseText;  // null: no losing rule, no lose line
  };
  const Case cases[] = {{"levels/pillow.json", "Put his head on the pillow", "Don't let his head touch the floor"},
                        {"levels/futon.json", "Pull all of him onto the futon", nullptr}};
  for (const Case& c : cases) {
    Boot();
    const GameManager& game = *GameManager::instance;
    const int index = GameManager::FirstIndexOf(*game.gameData, game.LevelList(), c.level);
    ASSERT_GE(index, 0) << c.level;
    Reset();
    BootOptions options;
    options.settings = {{"Level", index}};
    Boot(options);
    Frame();
    EXPECT_EQ(Label("Canvas/PlayButton/Hint").Text(), c.text);
    engine::TextLabel& lose = Label("Canvas/PlayButton/LoseHint");
    EXPECT_EQ(lose.GetSceneObject().ActiveSelf(), c.loseText != nullptr) << c.text;
    if (c.loseText) {
      EXPECT_EQ(lose.Text(), c.loseText);
    }
    // The lines sit on the play card, so they fade with it.
    EXPECT_NE(Label("Canvas/PlayButton/Hint").GetSceneObject().GetComponentInParent<engine::FadeGroup>(), nullptr);
    Reset();
  }
}

TEST_F(GoalHintDisplayTest, ALevelWithoutAHintShowsNone) {
  Boot();
  engine::SceneObject& bare = runtime->Scene().CreateObject("Bare level");
  auto* display = runtime->Main().GetTransform().Find("Canvas/PlayButton")->GetSceneObject().GetComponent<GoalHintDisplay>();
  ASSERT_NE(display, nullptr);
  // Shows the hintless object on a card already filled by the booted level, so the old goal text
  // has to be cleared and the lose line hidden.
  display->Show(&bare);
  EXPECT_EQ(Label("Canvas/PlayButton/Hint").Text(), "");
  EXPECT_FALSE(Label("Canvas/PlayButton/LoseHint").GetSceneObject().ActiveSelf());
}

}  // namespace
}  // namespace game::testing
