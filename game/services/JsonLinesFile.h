#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace game {

/// Appends one JSON object per line to a file in the data folder (analytics,
/// attribution). Each line is flushed at once: these events come a few per
/// level, and a crash should not lose the ones already sent. A file that
/// cannot be opened or written logs one warning and then drops lines quietly;
/// the game never notices.
class JsonLinesFile {
 public:
  JsonLinesFile() = default;
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  /// Starts appending to `path` (its folder must exist; the app creates the data folder).
  /// An empty path closes the file and writes nothing from then on.
  void Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return stream_.is_open(); }
  const std::filesystem::path& Path() const { return path_; }

  /// One line, `object.dump()` followed by '\n'.
  void Append(const nlohmann::json& object);

 private:
  std::filesystem::path path_;
  std::ofstream stream_;
  bool warned_ = false;
};

}  // namespace game
