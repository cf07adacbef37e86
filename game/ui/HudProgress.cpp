#include "game/ui/HudProgress.h"

#include <string>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "game/core/Coin.h"
#include "game/core/GameManager.h"
#include "game/ui/ChestFill.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/GameUI.h"
#include "game/ui/PopupBonus.h"
#include "game/ui/ProgressSlide.h"

namespace game {

void HudProgress::Reflect(engine::FieldVisitor& v) {
  v.Visit("gameUI", gameUI);
  v.Visit("progressSlide", progressSlide);
  v.Visit("chestFill", chestFill);
  v.Visit("popupBonus", popupBonus);
  v.Visit("bonusGroup", bonusGroup);
  v.Visit("bonusSeconds", bonusSeconds);
  v.Visit("coinCounter", coinCounter);
}

int HudProgress::ChestStage(int won) { return won <= 0 ? 0 : (won - 1) % kChestStages + 1; }

void HudProgress::Start() {
  if (bonusGroup) {
    bonusGroup->SetAlpha(0.0f);
    bonusGroup->GetSceneObject().SetActive(false);
  }
  if (chestFill) chestFill->ChestFillShine();
}

void HudProgress::Update() {
  const GameManager* game = GameManager::instance;
  const engine::SettingsStore* store = GetScene().Settings();
  if (!game || !store) return;
  const int coins = Coin::Get(*store);
  const bool levelChanged = game->currentLevelIndex != shownLevel_;
  // A win advances the level index while its completed card is still up; the
  // numbers in the header follow the level instance on screen instead.
  const engine::SceneObject* onScreen = game->CurrentScenePrefab();
  const bool levelShown = !shownAnyLevel_ || onScreen != shownPrefab_.Get();
  if (!levelChanged && !levelShown && coins == shownCoins_) return;
  // The first frame only shows where the player is; a bonus is for a win seen here.
  const bool won = levelChanged && shownLevel_ >= 0 && game->currentLevelIndex > shownLevel_;
  shownLevel_ = game->currentLevelIndex;
  shownCoins_ = coins;
  shownPrefab_ = const_cast<engine::SceneObject*>(onScreen);
  shownAnyLevel_ = true;
  Apply(levelChanged, levelShown);
  if (won && ChestStage(shownLevel_) == kChestStages) PopBonus();
}

void HudProgress::Apply(bool levelChanged, bool levelShown) {
  const GameManager& game = *GameManager::instance;
  if (levelShown && gameUI) gameUI->SetLevelCountText("Level " + std::to_string(game.currentLevelIndex + 1));
  if (coinCounter) {
    coinCounter->CountTo(shownCoins_);
  } else if (gameUI) {
    gameUI->SetCoinText(std::to_string(shownCoins_));
  }
  if (levelShown && progressSlide) {
    const int count = static_cast<int>(game.LevelList().size());
    const int place = count > 0 ? game.CalculatedLevelNewIndex() : 0;
    progressSlide->SetProgressSlideLevelCount(game.currentLevelIndex + 1);
    progressSlide->SetProgressSlideValue(count > 0 ? static_cast<float>(place) / static_cast<float>(count) : 0.0f);
  }
  if (!levelChanged) return;
  if (chestFill) {
    const int stage = ChestStage(game.currentLevelIndex);
    if (stage > 0) chestFill->SetChestFillProgressValue(stage);
  }
}

void HudProgress::PopBonus() {
  ++bonuses_;
  engine::FadeGroup* group = bonusGroup.Get();
  if (!group) return;
  group->GetSceneObject().SetActive(true);
  engine::Ref<engine::FadeGroup> ref = group;
  auto get = [ref] { return ref ? ref->Alpha() : 0.0f; };
  auto set = [ref](float a) {
    if (ref) ref->SetAlpha(a);
  };
  const float hold = bonusSeconds;
  engine::Tweens::To(*this, get, set, 1.0f, kBonusFade).OnComplete([this, get, set, hold, ref] {
    // Held by a tween that changes nothing, then faded out and hidden.
    engine::Tweens::To(*this, get, set, 1.0f, hold).OnComplete([this, get, set, ref] {
      engine::Tweens::To(*this, get, set, 0.0f, kBonusFade).OnComplete([ref] {
        if (ref) ref->GetSceneObject().SetActive(false);
      });
    });
  });
}

}  // namespace game
