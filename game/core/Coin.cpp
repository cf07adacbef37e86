#include "game/core/Coin.h"

#include "engine/platform/SettingsStore.h"

namespace game {

int Coin::Get(const engine::SettingsStore& store) { return store.GetInt("Coin"); }

void Coin::Set(engine::SettingsStore& store, int value) { store.SetInt("Coin", Get(store) + value); }

}  // namespace game
