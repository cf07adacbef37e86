#include "game/services/JsonLinesFile.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/platform/DataFile.h"
#include "engine/platform/Log.h"

namespace game {

void JsonLinesFile::Open(const std::filesystem::path& path) {
  Close();
  path_ = path;
  warned_ = false;
  if (path_.empty()) return;
  std::string error;
  fd_ = engine::DataFile::OpenForAppend(path_, error);
  if (fd_ < 0) {
    engine::Log::Warning(path_.string() + ": " + error + "; its events are not kept");
    warned_ = true;
  }
}

void JsonLinesFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
}

void JsonLinesFile::Append(const nlohmann::json& object) {
  if (fd_ < 0) return;
  // Replacement characters rather than an exception for text that is not UTF-8.
  std::string line = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += '\n';
  if (!engine::DataFile::WriteAll(fd_, line) && !warned_) {
    engine::Log::Warning(path_.string() + ": write failed (" + engine::DataFile::ErrnoText(errno) +
                         "); later events are not kept");
    warned_ = true;
  }
}

}  // namespace game
