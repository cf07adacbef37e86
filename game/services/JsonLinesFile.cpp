/*
 * Appends JSON objects to a file, one per line, with at most one warning per Open.
 */
#include "game/services/JsonLinesFile.h"

#include <string>

#include "engine/platform/Log.h"

namespace game {

void JsonLinesFile::Open(const std::filesystem::path& path) {
  Close();
  path_ = path;
  warned_ = false;
  if (path_.empty()) return;
  // Binary mode keeps '\n' a single byte on every platform.
  stream_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
  if (!stream_.is_open()) {
    engine::Log::Warning(path_.string() + ": cannot open for appending; its events are not kept");
    warned_ = true;
  }
}

void JsonLinesFile::Close() {
  if (stream_.is_open()) stream_.close();
  stream_.clear();
  path_.clear();
}

void JsonLinesFile::Append(const nlohmann::json& object) {
  if (!stream_.is_open()) return;
  // Replacement characters rather than an exception for text that is not UTF-8.
  stream_ << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  stream_.flush();
  // The stream stays open but failed after this, so later writes do nothing until Close clears the
  // error state.
  if (!stream_ && !warned_) {
    engine::Log::Warning(path_.string() + ": write failed; later events are not kept");
    warned_ = true;
  }
}

}  // namespace game
