#pragma once

namespace engine {
class SettingsStore;
}

namespace game {

/// The player's coins, kept in the settings store under "Coin".
class Coin {
 public:
  /// The stored count (0 when absent). A negative stored count (a damaged
  /// file, or one saved by an older build that overflowed) reads as 0.
  static int Get(const engine::SettingsStore& store);
  /// Adds `value` to the stored count (the game only ever adds 100). The sum
  /// stops at the 32-bit limit instead of wrapping negative, with a warning.
  static void Set(engine::SettingsStore& store, int value);
};

}  // namespace game
