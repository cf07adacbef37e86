/*
 * Reads and adds to the coin count in the settings store, keeping it within 0 and the int maximum.
 */
#include "game/core/Coin.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/sound/GameSounds.h"

namespace game {

int Coin::Get(const engine::SettingsStore& store) { return std::max(0, store.GetInt("Coin")); }

void Coin::Set(engine::SettingsStore& store, int value) {
  constexpr std::int64_t highest = std::numeric_limits<int>::max();
  const int before = Get(store);
  // Summed in 64 bits so the addition cannot overflow: 2147483600 + 100 gives 2147483700, which is
  // then cut to 2147483647.
  const std::int64_t sum = std::int64_t{before} + value;
  const std::int64_t kept = std::clamp<std::int64_t>(sum, 0, highest);
  if (kept != sum) {
    engine::Log::Warning("Coins: " + std::to_string(before) + " + " + std::to_string(value) +
                         " is outside 0.." + std::to_string(highest) + "; keeping " + std::to_string(kept));
  }
  // Only sets the value; GameManager calls Save afterwards.
  store.SetInt("Coin", static_cast<int>(kept));
  // An award that lands (none at the cap) is heard.
  if (kept > before) engine::Audio::Current().Play(GameSounds::kCoin);
}

}  // namespace game
