#include "game/shop/UnlockProgress.h"

#include <string>

#include "engine/content/Assets.h"
#include "engine/content/FieldVisitor.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/shop/Cosmetics.h"
#include "game/ui/UnlockUI.h"

namespace game {

void UnlockProgress::Reflect(engine::FieldVisitor& v) {
  v.Visit("unlockUI", unlockUI);
  v.Visit("itemText", itemText);
  v.Visit("unlockedText", unlockedText);
  v.Visit("levelsPerItem", levelsPerItem);
}

float UnlockProgress::Share(int won, int perItem) {
  if (perItem <= 0 || won <= 0) return 0.0f;
  const int into = won % perItem;
  return into == 0 ? 1.0f : static_cast<float>(into) / static_cast<float>(perItem);
}

void UnlockProgress::Start() {
  if (unlockUI) unlockUI->UnlockShine();
  if (!GameManager::instance) return;
  // What the last run earned and could not give (it stopped first) is given now.
  shownLevel_ = GameManager::instance->currentLevelIndex;
  GiveDue(shownLevel_);
  Show(shownLevel_, -1);
}

void UnlockProgress::Update() {
  const GameManager* game = GameManager::instance;
  if (!game || game->currentLevelIndex == shownLevel_) return;
  const bool won = game->currentLevelIndex > shownLevel_;
  shownLevel_ = game->currentLevelIndex;
  Show(shownLevel_, won ? GiveDue(shownLevel_) : -1);
}

int UnlockProgress::GiveDue(int won) {
  engine::SettingsStore* store = GetScene().Settings();
  if (!store || levelsPerItem <= 0) return -1;
  Wardrobe wardrobe(CosmeticCatalogue::Current(), *store);
  const int due = won / levelsPerItem;
  int given = store->GetInt(kGivenKey);
  if (given < 0 || given > due) {
    engine::Log::Warning(std::string("settings: ") + kGivenKey + ": " + std::to_string(given) +
                         " items given is more than " + std::to_string(due) + " levels won can earn; counting " +
                         std::to_string(due));
    given = due;
    store->SetInt(kGivenKey, given);
  }
  int last = -1;
  while (given < due) {
    const int next = wardrobe.NextFree();
    if (next < 0) {
      // Everything owned: what is still due is spent on nothing (and a huge
      // stored level does not loop once per item it could have earned).
      given = due;
      store->SetInt(kGivenKey, given);
      break;
    }
    ++given;
    store->SetInt(kGivenKey, given);
    wardrobe.Give(next);  // saves, the count with it
    engine::Log::Debug("Unlocked: " + CosmeticCatalogue::Current().At(next)->id);
    last = next;
  }
  if (!store->Save()) engine::Log::Warning("Progress could not be saved; it is kept in memory");
  return last;
}

void UnlockProgress::Show(int won, int given) {
  engine::SettingsStore* store = GetScene().Settings();
  if (!unlockUI || !store) return;
  const CosmeticCatalogue& catalogue = CosmeticCatalogue::Current();
  const Wardrobe wardrobe(catalogue, *store);
  // On the win that gives an item the meter shows it full; otherwise it
  // fills toward the next one.
  const int item = given >= 0 ? given : wardrobe.NextFree();
  engine::SceneObject& meter = unlockUI->GetSceneObject();
  meter.SetActive(item >= 0);
  if (item < 0) return;
  engine::AssetRef<engine::Texture> icon;
  if (engine::Assets* assets = GetScene().GetAssets()) {
    std::string error;
    if (!icon.Load(*assets, catalogue.At(item)->icon, error)) engine::Log::Warning("unlock: " + error);
  }
  unlockUI->SetUnlockItemIcon(icon);
  if (unlockedText) unlockedText->SetActive(false);
  const float share = given >= 0 ? 1.0f : Share(won, levelsPerItem);
  // A share below 1 that a full meter would show is the start of the next item.
  unlockUI->SetUnlockItemProgressValue(given < 0 && share >= 1.0f ? 0.0f : share);
  if (itemText) itemText->SetText((given >= 0 ? "New: " : "") + catalogue.At(item)->name);
}

}  // namespace game
