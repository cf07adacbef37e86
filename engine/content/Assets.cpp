#include "engine/content/Assets.h"

#include "engine/platform/FileSystem.h"

namespace engine {

std::filesystem::path Assets::Resolve(const std::string& path, std::string& error) const {
  if (path.find('\0') != std::string::npos) {
    // The system would stop reading the name there: "a.json\0b" opens a.json.
    error = "content paths may not contain a NUL character";
    return {};
  }
  const std::filesystem::path relative(path);
  // The root name test catches a Windows path such as "C:a.json", which is not absolute but would
  // replace the content folder when joined to it.
  if (path.empty() || relative.is_absolute() || relative.has_root_name()) {
    error = path + ": content paths are relative to the content folder";
    return {};
  }
  // Whole components are compared, so "a..b.json" passes, while "maps/../a.json" is refused
  // although it would end up inside the folder.
  for (const auto& part : relative) {
    if (part == "..") {
      error = path + ": content paths may not leave the content folder";
      return {};
    }
  }
  std::filesystem::path full = root_ / relative;
  if (!FileSystem::CanRead(full)) {
    error = path + ": file not found";
    return {};
  }
  return full;
}

namespace {

template <class Buffer, class Read>
bool ReadContent(const Assets& assets, const std::string& path, Buffer& out, std::string& error, uint64_t maxBytes,
                 Read read) {
  const std::filesystem::path full = assets.Resolve(path, error);
  if (full.empty()) return false;
  std::string reason;
  if (!read(full, out, reason, maxBytes)) {
    // The platform's message names the full path; the content path is what the author knows.
    const std::string prefix = full.string() + ": too big: ";
    if (reason.starts_with(prefix)) {
      error = path + ": too big for a content file: " + reason.substr(prefix.size());
    } else {
      error = path + ": cannot be read (" + reason + ")";
    }
    return false;
  }
  return true;
}

/// Thrown from inside the parser, so a deep file stops where it passes the limit.
struct TooDeep {};

}  // namespace

bool Assets::ReadJson(const std::string& path, nlohmann::json& out, std::string& error) const {
  out = nullptr;
  std::string text;
  // This resolves the path itself (and says when it names no file).
  if (!ReadContent(*this, path, text, error, limits_.jsonBytes, &FileSystem::ReadText)) return false;
  const int maxDepth = limits_.jsonDepth;
  // The callback sees each array and object as it opens, with the number of
  // those already open around it: the tree is never built past the limit.
  const nlohmann::json::parser_callback_t depthCheck = [maxDepth](int depth, nlohmann::json::parse_event_t event,
                                                                 nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= maxDepth) {
      throw TooDeep{};
    }
    return true;
  };
  try {
    out = nlohmann::json::parse(text, depthCheck, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const TooDeep&) {
    out = nullptr;
    error = path + ": too deep for a content file: arrays and objects nest deeper than " + std::to_string(maxDepth);
    return false;
  } catch (const nlohmann::json::exception& e) {
    // Mostly parse_error, with the position of the fault; a number too large
    // for a double ("1e999") arrives as out_of_range. Either way it is the
    // file's fault, never the caller's to catch.
    out = nullptr;
    error = path + ": not valid JSON: " + e.what();
    return false;
  }
  return true;
}

bool Assets::ReadBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) const {
  return ReadContent(*this, path, out, error, limits_.fileBytes, &FileSystem::ReadBytes);
}

bool Assets::ReadText(const std::string& path, std::string& out, std::string& error) const {
  return ReadContent(*this, path, out, error, limits_.fileBytes, &FileSystem::ReadText);
}

}  // namespace engine
