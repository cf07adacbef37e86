#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Where a game finds the content it ships: the folders it may sit in, and
/// the first of them that holds the main scene. Nothing here points into a
/// source tree; a build tree is found because the build puts `content` next
/// to the binary, as a player's copy has it.
class ContentFolder {
 public:
  /// The places a game looks, in order: `content` next to the binary (SDL's
  /// base path), then the installed data folder seen from the binary
  /// (`fromBinary`, e.g. "../share/games/ragnap", so a copy unpacked anywhere finds
  /// its own), then `installed` (the configured install folder). Places that
  /// come out the same are listed once. On Android: the APK's assets (""),
  /// which SDL reads by relative path.
  static std::vector<std::filesystem::path> DefaultPlaces(const std::filesystem::path& fromBinary,
                                                          const std::filesystem::path& installed);

  /// The first of `places` holding a readable `marker` file (an empty place
  /// is the APK's assets); nothing, with `error` naming the marker and every
  /// place looked in order, when none does.
  static std::optional<std::filesystem::path> Find(const std::vector<std::filesystem::path>& places, std::string_view marker,
                                    std::string& error);
};

}  // namespace engine
