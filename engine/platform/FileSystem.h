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
  /// The file's bytes; false with `error` set ("<path>: cannot be read: ...")
  /// when it cannot be opened or read, or names a folder, a FIFO or a device.
  static bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& out, std::string& error);
  /// The same, as text (bytes unchanged: no newline conversion).
  static bool ReadText(const std::filesystem::path& path, std::string& out, std::string& error);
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
