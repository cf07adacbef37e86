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
  if (path.empty() || relative.is_absolute() || relative.has_root_name()) {
    error = path + ": content paths are relative to the content folder";
    return {};
  }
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

bool Assets::ReadJson(const std::string& path, nlohmann::json& out, std::string& error) const {
  out = nullptr;
  std::string text;
  // ReadText resolves the path itself (and says when it names no file).
  if (!ReadText(path, text, error)) return false;
  try {
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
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

namespace {

template <class Buffer, class Read>
[[nodiscard]] bool ReadContent(const Assets& assets, const std::string& path, Buffer& out, std::string& error, Read read) {
  const std::filesystem::path full = assets.Resolve(path, error);
  if (full.empty()) return false;
  std::string reason;
  if (!read(full, out, reason)) {
    // The platform's message names the full path; the content path is what the author knows.
    error = path + ": cannot be read (" + reason + ")";
    return false;
  }
  return true;
}

}  // namespace

bool Assets::ReadBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) const {
  return ReadContent(*this, path, out, error, &FileSystem::ReadBytes);
}

bool Assets::ReadText(const std::string& path, std::string& out, std::string& error) const {
  return ReadContent(*this, path, out, error, &FileSystem::ReadText);
}

}  // namespace engine
