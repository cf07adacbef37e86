#include "engine/content/Assets.h"

#include <fstream>
#include <sstream>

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
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) {
    error = path + ": file not found";
    return {};
  }
  return full;
}

bool Assets::ReadJson(const std::string& path, nlohmann::json& out, std::string& error) const {
  const std::filesystem::path full = Resolve(path, error);
  if (full.empty()) return false;
  std::ifstream in(full, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  out = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (out.is_discarded()) {
    // Parse again with exceptions to get the position of the fault.
    try {
      [[maybe_unused]] const auto ignored = nlohmann::json::parse(text.str(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
      error = path + ": not valid JSON: " + e.what();
      return false;
    }
    error = path + ": not valid JSON";
    return false;
  }
  return true;
}

}  // namespace engine
