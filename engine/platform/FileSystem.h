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
  static constexpr uint64_t kNoLimit = UINT64_MAX;
  /// What content files may hold (engine::ContentLimits starts from these;
  /// readers of content that bypass Assets, such as sounds and the account
  /// and remote files, pass them too).
  static constexpr uint64_t kContentJsonBytes = uint64_t{4} << 20;
  static constexpr uint64_t kContentFileBytes = uint64_t{16} << 20;
  /// The file's bytes; false with `error` set ("<path>: cannot be read: ...")
  /// when it cannot be opened or read, or names a folder, a FIFO or a device,
  /// or holds more than `maxBytes` ("<path>: too big: ..."; found from the
  /// size before anything is read, and again while reading, for a file that grows).
  [[nodiscard]] static bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& out, std::string& error,
                                      uint64_t maxBytes = kNoLimit);
  /// The same, as text (bytes unchanged: no newline conversion).
  [[nodiscard]] static bool ReadText(const std::filesystem::path& path, std::string& out, std::string& error,
                                     uint64_t maxBytes = kNoLimit);
  /// "200 MiB", "57 KiB", "12 bytes": a size as the messages give it.
  static std::string SizeText(uint64_t bytes);
  /// True when `path` names a file that can be opened for reading.
  static bool CanRead(const std::filesystem::path& path);
};

}  // namespace engine
