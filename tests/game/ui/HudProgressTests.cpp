#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/core/Coin.h"
#include "game/ui/ChestFill.h"
#include "game/ui/GameUI.h"
#include "game/ui/HudProgress.h"
#include "game/ui/ProgressSlide.h"

namespace game::testing {
namespace {

/// The shipped main scene's HUD, driven by winning levels.
class HudProgressTest : public GameFixture {
 protected:
  engine::SceneObject& At(const char* path) { return runtime->Main().GetTransform().Find(path)->GetSceneObject(); }
  template <class T>
  T& Get(const char* path) {
    return *At(path).GetComponent<T>();
  }
  HudProgress& Hud() { return Get<HudProgress>("HUD"); }
  // The order matters: the stage is started, then won, and a frame passes before the next level is
  // asked for. The three frames after it let the HUD take up the new numbers.
  void Win() {
    StartStage();
    Ui().OnLevelCompleted();
    Frame();
    Game().NextLevel();
    Frames(3);
  }
  const engine::Texture* StageSprite(int i) {
    return Get<engine::Image>(("Canvas/Chest/Stages/S" + std::to_string(i)).c_str()).Sprite().Get();
  }
  // Textures are compared by address, so this relies on Load giving the same texture object that
  // the HUD's images hold for that path.
  const engine::Texture* Sprite(const char* path) {
    std::string error;
    return runtime->Assets().Load<engine::Texture>(path, error).get();
  }
};

TEST_F(HudProgressTest, ChestStageCountsWinsInThrees) {
  // Zero stands for no wins alone. After that the stage is (won - 1) % 3 + 1: three wins give 2 %
  // 3 + 1 = 3, a full chest, and four give 3 % 3 + 1 = 1.
  const int expected[] = {0, 1, 2, 3, 1, 2, 3, 1};
  for (int won = 0; won < 8; ++won) EXPECT_EQ(HudProgress::ChestStage(won), expected[won]) << won;
}

TEST_F(HudProgressTest, WinsFillTheChestAndAFullChestPopsTheBonus) {
  Boot({.remote = {{"interstitial_start_level", "99"}}});  // no advert between the wins
  EXPECT_EQ(Get<engine::TextLabel>("Canvas/SetProgress/Now").Text(), "1");
  EXPECT_EQ(Get<engine::TextLabel>("Canvas/SetProgress/Next").Text(), "2");
  EXPECT_EQ(Get<ChestFill>("Canvas/Chest").GetChestFillProgressValue(), 0);
  EXPECT_FALSE(At("Canvas/Bonus").ActiveSelf());

  Win();
  EXPECT_EQ(Get<engine::TextLabel>("Canvas/LevelText").Text(), "Level 2");
  EXPECT_EQ(Get<engine::TextLabel>("Canvas/Coins/CoinText").Text(), "100") << "coins shown as soon as they change";
  EXPECT_EQ(Get<engine::TextLabel>("Canvas/SetProgress/Now").Text(), "2");
  EXPECT_EQ(Get<ChestFill>("Canvas/Chest").GetChestFillProgressValue(), 1);
  // The fill is tweened, so it is read after time has passed; one stage is worth 0.33.
  Seconds(0.2f);
  EXPECT_NEAR(Get<engine::Image>("Canvas/Chest/Fill").FillAmount(), 0.33f, 1e-4f);
  EXPECT_GT(Get<ProgressSlide>("Canvas/SetProgress").GetProgressSlideValue(), 0.0f);
  EXPECT_EQ(StageSprite(0), Sprite("sprites/hud_stage_done.png"));
  EXPECT_EQ(StageSprite(1), Sprite("sprites/hud_stage_current.png"));
  EXPECT_EQ(Hud().Bonuses(), 0);

  Win();
  Win();
  EXPECT_EQ(Get<ChestFill>("Canvas/Chest").GetChestFillProgressValue(), 3);
  // The bonus comes with the third win, not the first, where the count was still 0.
  EXPECT_EQ(Hud().Bonuses(), 1);
  EXPECT_TRUE(At("Canvas/Bonus").ActiveSelf());
  Seconds(0.5f);
  EXPECT_EQ(Get<engine::FadeGroup>("Canvas/Bonus").Alpha(), 1.0f);
  // Long enough for the popup to go away by itself, with no press.
  Seconds(2.0f);
  EXPECT_FALSE(At("Canvas/Bonus").ActiveSelf()) << "the bonus pops up for a moment";
}

TEST_F(HudProgressTest, FullChestPaysOutThroughTheBonusAndTheNextChestStartsEmpty) {
  Boot({.remote = {{"interstitial_start_level", "99"}}});
  const engine::Texture* done = Sprite("sprites/hud_stage_done.png");
  const engine::Texture* current = Sprite("sprites/hud_stage_current.png");
  const engine::Texture* empty = Sprite("sprites/hud_stage_empty.png");
  EXPECT_EQ(StageSprite(0), current) << "a fresh chest";
  EXPECT_EQ(StageSprite(1), empty);
  EXPECT_EQ(StageSprite(2), empty);
  Win();
  Win();
  EXPECT_EQ(Coin::Get(runtime->Settings()), 200);
  Win();
  EXPECT_EQ(Coin::Get(runtime->Settings()), 300 + 200) << "three wins and the chest's coins";
  EXPECT_TRUE(log.Contains("Chest opened: +200 coins"));
  EXPECT_EQ(Get<engine::TextLabel>("Canvas/Bonus/Title").Text(), "+200 coins!");
  EXPECT_EQ(StageSprite(2), done) << "the full row shows while the bonus does";
  Seconds(2.5f);
  EXPECT_EQ(Get<engine::TextLabel>("Canvas/Coins/CoinText").Text(), "500") << "the coins have flown to the counter";
  EXPECT_FALSE(At("Canvas/Bonus").ActiveSelf());
  EXPECT_EQ(Get<ChestFill>("Canvas/Chest").GetChestFillProgressValue(), 0);
  EXPECT_EQ(StageSprite(0), current);
  EXPECT_EQ(StageSprite(1), empty);
  EXPECT_EQ(StageSprite(2), empty);
  EXPECT_NEAR(Get<engine::Image>("Canvas/Chest/Fill").FillAmount(), 0.0f, 1e-4f);
  Win();
  EXPECT_EQ(StageSprite(0), done);
  EXPECT_EQ(StageSprite(1), current);
  EXPECT_EQ(StageSprite(2), empty) << "not left done from the chest before";
  EXPECT_EQ(Hud().Bonuses(), 1);
  EXPECT_EQ(Coin::Get(runtime->Settings()), 600);
}

// A quick player wins the next level while "+200 coins!" is still up: the
// new chest's row starts from empty, not from the full row before it.
TEST_F(HudProgressTest, AWinDuringTheChestBonusStartsTheNextRowEmpty) {
  Boot({.remote = {{"interstitial_start_level", "99"}}});
  const engine::Texture* done = Sprite("sprites/hud_stage_done.png");
  const engine::Texture* current = Sprite("sprites/hud_stage_current.png");
  const engine::Texture* empty = Sprite("sprites/hud_stage_empty.png");
  Win();
  Win();
  Win();
  ASSERT_TRUE(At("Canvas/Bonus").ActiveSelf()) << "the full chest's bonus is up";
  Win();
  EXPECT_EQ(Get<ChestFill>("Canvas/Chest").GetChestFillProgressValue(), 1);
  EXPECT_EQ(StageSprite(0), done);
  EXPECT_EQ(StageSprite(1), current);
  EXPECT_EQ(StageSprite(2), empty) << "left done from the full chest";
  Seconds(2.5f);
  EXPECT_FALSE(At("Canvas/Bonus").ActiveSelf());
  EXPECT_EQ(StageSprite(0), done) << "the bonus leaving keeps the new win";
  EXPECT_EQ(StageSprite(2), empty);
  Seconds(0.2f);
  EXPECT_NEAR(Get<engine::Image>("Canvas/Chest/Fill").FillAmount(), 0.33f, 1e-4f);
}

TEST_F(HudProgressTest, ChestOpenedInAnEarlierRunIsNotPaidAgain) {
  Boot({.settings = {{"Level", 3}, {"Coin", 500}}});
  Frames(3);
  EXPECT_EQ(Coin::Get(runtime->Settings()), 500);
  EXPECT_FALSE(log.Contains("Chest opened"));
  EXPECT_EQ(Get<ChestFill>("Canvas/Chest").GetChestFillProgressValue(), 0);
  EXPECT_EQ(StageSprite(2), Sprite("sprites/hud_stage_empty.png"));
}

TEST_F(HudProgressTest, SettingsButtonCollapsesThePanelAndHidesTheSwitches) {
  Boot();
  engine::UiRect& panel = Get<engine::UiRect>("Canvas/Settings");
  const float full = Get<GameUI>("HUD").SettingsSizeDelta().y;
  // In portrait the panel starts collapsed to its toggle, out of the room.
  Seconds(0.4f);
  EXPECT_NEAR(panel.SizeDelta().y, full / 3.0f, 1e-3f);
  // The haptics switch is outside what is left of the panel: a press there misses it.
  const auto hapticsRect = runtime->Ui().ScreenRect(At("Canvas/Settings/Haptics"));
  ASSERT_TRUE(hapticsRect.has_value());
  const int before = runtime->Settings().GetInt("Haptic");
  glm::vec2 centre(hapticsRect->x + hapticsRect->z * 0.5f, hapticsRect->y + hapticsRect->w * 0.5f);
  Input().Press(centre);
  Frame();
  Input().Release(centre);
  Frame();
  EXPECT_EQ(runtime->Settings().GetInt("Haptic"), before);
  ASSERT_TRUE(runtime->Ui().Click(At("Canvas/Settings/Toggle")));
  Seconds(0.4f);
  EXPECT_NEAR(panel.SizeDelta().y, full, 1e-3f);
  // Open, the panel grows up from the bottom corner: the switch has moved with it.
  const auto openRect = runtime->Ui().ScreenRect(At("Canvas/Settings/Haptics"));
  ASSERT_TRUE(openRect.has_value());
  centre = glm::vec2(openRect->x + openRect->z * 0.5f, openRect->y + openRect->w * 0.5f);
  Input().Press(centre);
  Frame();
  Input().Release(centre);
  Frame();
  EXPECT_NE(runtime->Settings().GetInt("Haptic"), before) << "open again: the switch works";
}

}  // namespace
}  // namespace game::testing
