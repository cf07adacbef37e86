#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace game {

/// Appends one JSON object per line to a file in the data folder (analytics,
/// attribution). Each line goes to the file at once: these events come a few
/// per level, and a crash should not lose the ones already sent. A file that
/// cannot be opened or written logs one warning and then drops lines quietly;
/// the game never notices. Anything but a regular file at the path (a FIFO, a
/// device, a link) is refused at Open and never written to.
class JsonLinesFile {
 public:
  JsonLinesFile() = default;
  ~JsonLinesFile() { Close(); }
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  /// Starts appending to `path` (its folder must exist; the app creates the data folder).
  /// An empty path closes the file and writes nothing from then on.
  void Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::filesystem::path& Path() const { return path_; }

  /// One line, `object.dump()` followed by '\n'.
  void Append(const nlohmann::json& object);

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool warned_ = false;
};

}  // namespace game
