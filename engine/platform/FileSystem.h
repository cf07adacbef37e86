#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Whole-file reads for everything the game ships (JSON, shaders, images,
/// fonts, sounds), through SDL's file streams: a plain file on desktop, an
/// asset inside the APK on Android (where a relative path names an asset and
/// no filesystem call would find it). Writing (settings, traces) stays with
/// the callers, which write to real folders only.
class FileSystem {
 public:
  /// The file's bytes; false with `error` set ("<path>: cannot be read: ...")
  /// when it cannot be opened or read, or names a folder, a FIFO or a device.
  [[nodiscard]] static bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& out, std::string& error);
  /// The same, as text (bytes unchanged: no newline conversion).
  [[nodiscard]] static bool ReadText(const std::filesystem::path& path, std::string& out, std::string& error);
  /// True when `path` names a file that can be opened for reading.
  static bool CanRead(const std::filesystem::path& path);
};

}  // namespace engine
