#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The remote configuration: string values by key, with a compiled-in default
/// at every read. On this build "remote" is a local JSON file the app names
/// (`--remote-config`, else the shipped content/remote_config.json, which
/// holds no overrides), plus values set from code (the headless runner's
/// "remoteConfig" block). Usable as soon as the app has loaded it, before the
/// first frame's set-up. Main thread only.
///
/// File format: one JSON object of key → string or number, e.g.
/// `{ "interstitial_freq_seconds": 45, "level_index_value": "0,2,1" }`.
/// A number is kept as its JSON text ("45", "2.5"); null means "no value".
class RemoteConfig {
 public:
  static RemoteConfig& GetInstance();

  /// The configured string, or `def` when the key is missing or has no value.
  /// An empty string is a value, and is returned as such.
  std::string Get(std::string_view key, std::string_view def) const;
  /// The configured value as a 32-bit integer, or `def` when the key is
  /// missing, has no value, or does not parse as one. Parsing: optional
  /// spaces (or tabs, line breaks) around, an optional sign, then decimal
  /// digits only, in range. So " 45 " → 45 and "-3" → -3, while "4 5", "45s",
  /// "2.5", "1e3", "0x10", "" and "99999999999" all give `def`, with a warning naming the key.
  int GetInt(std::string_view key, int def) const;

  /// Parses text the way GetInt does; nullopt when it is not a whole 32-bit integer.
  static std::optional<int> ParseInt(std::string_view text);

  /// Replaces every value with the file's. A missing, unreadable or
  /// unparsable file, or one that is not an object, logs one warning naming
  /// the file and the fault and leaves no overrides (every read gives its
  /// default). Within a good object, an entry that is neither a string, a
  /// number nor null logs a warning naming it and is ignored; the others stay.
  /// Returns false when the file as a whole was rejected.
  bool LoadFile(const std::filesystem::path& path);
  /// Adds `object`'s entries on top of what is held, by the file's rules;
  /// `source` starts the warning lines ("script: remoteConfig"). False when
  /// `object` is not an object (nothing changes then).
  bool Merge(const nlohmann::json& object, std::string_view source);
  void Set(std::string key, std::string value);
  /// Forgets every value (tests, and a fresh load).
  void Clear();

  bool Has(std::string_view key) const;
  /// Every value, sorted by key (for the trace and debugging).
  const std::map<std::string, std::string, std::less<>>& Values() const { return values_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace game
