#include "game/services/RemoteConfig.h"

#include <charconv>
#include <string>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

namespace game {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Narrows the view without copying, so the result lives only as long as the caller's text.
// All-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// nlohmann's message without its "[json.exception.parse_error.101] " prefix.
std::string JsonReason(const nlohmann::json::exception& e) {
  const std::string what = e.what();
  // Finds the first "] " only, so brackets later in the message survive.
  const size_t cut = what.find("] ");
  return cut == std::string::npos ? what : what.substr(cut + 2);
}

}  // namespace

RemoteConfig& RemoteConfig::GetInstance() {
  static RemoteConfig instance;
  return instance;
}

std::string RemoteConfig::Get(std::string_view key, std::string_view def) const {
  // The map's std::less<> comparator allows lookup by string_view without building a string.
  const auto it = values_.find(key);
  return it == values_.end() ? std::string(def) : it->second;
}

int RemoteConfig::GetInt(std::string_view key, int def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const std::optional<int> value = ParseInt(it->second)) return *value;
  // A value that is there but unusable is a fault of whoever configured it: say which one.
  engine::Log::Warning("remote configuration: " + std::string(key) + ": \"" + it->second +
                       "\" is not a whole number in the 32-bit range; using the default " + std::to_string(def));
  return def;
}

std::optional<int> RemoteConfig::ParseInt(std::string_view text) {
  text = Trim(text);
  // from_chars takes a '-' but not a '+'; a sign must still be followed by a digit.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without the '-' test "+-3" would parse as -3; a lone "+" is empty by now.
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  // The error code catches text with no leading digits and values out of range; the pointer test
  // catches leftovers, as in "45s", where parsing stops at the 's'.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool RemoteConfig::LoadFile(const std::filesystem::path& path) {
  values_.clear();
  const std::string name = path.string();
  std::string text;
  std::string why;
  if (!engine::FileSystem::ReadText(path, text, why, engine::FileSystem::kContentJsonBytes)) {
    engine::Log::Warning(why + "; remote configuration uses its defaults");
    return false;
  }
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Warning(name + ": not valid JSON (" + JsonReason(e) + "); remote configuration uses its defaults");
    return false;
  }
  if (!parsed.is_object()) {
    engine::Log::Warning(name + ": expected an object of key to string or number; remote configuration uses its defaults");
    return false;
  }
  Merge(parsed, name);
  return true;
}

bool RemoteConfig::Merge(const nlohmann::json& object, std::string_view source) {
  if (!object.is_object()) {
    engine::Log::Warning(std::string(source) + ": expected an object of key to string or number");
    return false;
  }
  for (const auto& [key, value] : object.items()) {
    if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else if (value.is_number_integer()) {
      // Covers unsigned values too; the text keeps a huge one exact, and GetInt rejects it.
      values_[key] = value.dump();
    } else if (value.is_number()) {
      // A fraction keeps its point, so 45.0 is stored as "45.0" and GetInt gives its default.
      values_[key] = value.dump();
    } else if (value.is_null()) {
      // No value: reads give their defaults, as for a missing key.
      values_.erase(key);
    } else {
      // Booleans, arrays and nested objects end here; a value already held under the key stays.
      engine::Log::Warning(std::string(source) + ": " + key + ": expected a string or a number, got " +
                           value.type_name() + "; ignored");
    }
  }
  return true;
}

void RemoteConfig::Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

void RemoteConfig::Clear() { values_.clear(); }

bool RemoteConfig::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

}  // namespace game
