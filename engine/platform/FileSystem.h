#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Whole-file reads for everything the game ships (JSON, shaders, images,
/// fonts, sounds), through SDL's file streams: a plain file on desktop, an
/// asset inside the APK on Android (where a relative path names an asset and
/// no filesystem call would find it). Writing (settings, traces) mostly stays
/// with the callers, which write to real folders only; WriteReplacing is for
/// files the game can rebuild (caches in the data folder).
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
  /// Writes `bytes` to "<path>.tmp" in a real folder (made if missing) and
  /// renames it over `path`: a reader never finds a half-written file under
  /// the name, only the old one, the new one or none. Not flushed to the
  /// device (no fsync): for caches, whose readers check what they read and
  /// rebuild what is damaged. False with `error` set when any step fails.
  static bool WriteReplacing(const std::filesystem::path& path, const void* bytes, size_t size, std::string& error);
};

}  // namespace engine
