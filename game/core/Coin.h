#pragma once

namespace engine {
class SettingsStore;
}

namespace game {

/// The player's coins, kept in the settings store under "Coin".
class Coin {
 public:
  /// The stored count (0 when absent).
  static int Get(const engine::SettingsStore& store);
  /// Adds `value` to the stored count (the game only ever adds 100).
  static void Set(engine::SettingsStore& store, int value);
};

}  // namespace game
