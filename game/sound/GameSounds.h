#pragma once

#include <string_view>

namespace game {

/// The names of the game's sounds: content/sounds/<name>.wav, written by
/// tests/tools/make_sounds.py. The trace's "sound" lines carry these names.
struct GameSounds {
  static constexpr std::string_view kGrab = "grab";
  static constexpr std::string_view kRelease = "release";
  static constexpr std::string_view kThump = "thump";
  static constexpr std::string_view kWin = "win";
  static constexpr std::string_view kFail = "fail";
  static constexpr std::string_view kButton = "button";
  static constexpr std::string_view kCoin = "coin";
  static constexpr std::string_view kMusic = "music";
  /// The alarm clock's and the phone's.
  static constexpr std::string_view kRing = "ring";
  /// The vacuum cleaner's.
  static constexpr std::string_view kHum = "hum";
};

}  // namespace game
