#include "game/ui/HudProgress.h"

#include <string>

#include "engine/content/FieldVisitor.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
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
  v.Visit("chestCoins", chestCoins);
  v.Visit("bonusTitle", bonusTitle);
}

std::string HudProgress::ChestText(int coins) {
  return coins > 0 ? "+" + std::to_string(coins) + " coins!" : "Chest full!";
}

// Wraps so that the third win gives a full chest instead of an empty one: 1, 2, 3 give 1, 2, 3,
// then 4 gives 1 again.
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
  engine::SettingsStore* store = GetScene().Settings();
  if (!game || !store) return;
  const bool levelChanged = game->currentLevelIndex != shownLevel_;
  // The first frame only shows where the player is; a bonus is for a win seen here.
  const bool won = levelChanged && shownLevel_ >= 0 && game->currentLevelIndex > shownLevel_;
  const bool chestFull = won && ChestStage(game->currentLevelIndex) == kChestStages;
  if (chestFull) OpenChest();
  const int coins = Coin::Get(*store);
  // A win advances the level index while its completed card is still up; the
  // numbers in the header follow the level instance on screen instead.
  const engine::SceneObject* onScreen = game->CurrentScenePrefab();
  const bool levelShown = !shownAnyLevel_ || onScreen != shownPrefab_.Get();
  if (!levelChanged && !levelShown && coins == shownCoins_) return;
  shownLevel_ = game->currentLevelIndex;
  shownCoins_ = coins;
  shownPrefab_ = const_cast<engine::SceneObject*>(onScreen);
  shownAnyLevel_ = true;
  Apply(levelChanged, chestFull, levelShown);
  if (chestFull) PopBonus();
}

void HudProgress::OpenChest() {
  engine::SettingsStore& store = *GetScene().Settings();
  if (chestCoins > 0) {
    Coin::Set(store, chestCoins);
    if (!store.Save()) engine::Log::Warning("Progress could not be saved; it is kept in memory");
  }
  engine::Log::Debug("Chest opened: +" + std::to_string(chestCoins) + " coins");
  if (bonusTitle) bonusTitle->SetText(ChestText(chestCoins));
}

void HudProgress::Apply(bool levelChanged, bool chestFull, bool levelShown) {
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
    // No win yet, or a chest filled before this run (and opened then): a new one.
    if (stage == 0 || (stage == kChestStages && !chestFull)) {
      chestFill->EmptyChest();
    } else if (stage > 0) {
      // A new chest's first win can come while the full one's bonus is still
      // up (the row not yet emptied): it starts from an empty row all the same.
      if (stage == 1) chestFill->EmptyChest();
      chestFill->SetChestFillProgressValue(stage);
    }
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
      engine::Tweens::To(*this, get, set, 0.0f, kBonusFade).OnComplete([this, ref] {
        if (ref) ref->GetSceneObject().SetActive(false);
        // Emptied only now, so the full row is seen while the bonus shows;
        // a win seen meanwhile has already set the row itself.
        if (chestFill && ChestStage(shownLevel_) == kChestStages) chestFill->EmptyChest();
      });
    });
  });
}

}  // namespace game
