#include "game/services/AccountConfig.h"

#include <algorithm>
#include <string>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

namespace game {

namespace {

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsLowerAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

void Warn(std::string_view source, const std::string& field, std::string_view reason) {
  engine::Log::Warning(std::string(source) + ": " + field + ": " + std::string(reason));
}

// The identifiers themselves stay out of the warnings: they are account data.
std::vector<std::string> ReadUnits(const nlohmann::json& object, const char* field, std::string_view source) {
  // An absent field gives an empty list without a warning, a field of the wrong type an empty list
  // with one. Bad entries are skipped and later ones move up: [valid, 5, valid] gives two units,
  // and the warning names index [1] of the JSON array.
  std::vector<std::string> units;
  const auto it = object.find(field);
  if (it == object.end()) return units;
  if (!it->is_array()) {
    Warn(source, field, "expected an array of advert unit identifiers");
    return units;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& entry = (*it)[i];
    const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
    // The type is tested first because get<std::string>() throws on a JSON value that is not a
    // string.
    if (!entry.is_string() || !AccountConfig::IsAdvertUnit(entry.get<std::string>())) {
      Warn(source, where, "expected 32 lowercase hexadecimal characters; left out");
      continue;
    }
    units.push_back(entry.get<std::string>());
  }
  return units;
}

AccountConfig& Installed() {
  // Built on first use and kept until the program ends. Current returns a reference to it, so a
  // reference taken earlier shows the new values after SetCurrent.
  static AccountConfig config;
  return config;
}

}  // namespace

bool AccountConfig::IsAdvertUnit(std::string_view text) {
  // The length test also rules out empty text, for which all_of alone would be true.
  return text.size() == 32 && std::all_of(text.begin(), text.end(), IsLowerHex);
}

bool AccountConfig::IsAttributionToken(std::string_view text) {
  return text.size() == 6 && std::all_of(text.begin(), text.end(), IsLowerAlnum);
}

std::string AccountConfig::AttributionToken(std::string_view name) const {
  // The map's std::less<> comparator allows this lookup by string_view without building a string.
  const auto it = attributionTokens.find(name);
  // Empty can stand for missing because FromJson stores only 6-character tokens.
  return it == attributionTokens.end() ? std::string() : it->second;
}

AccountConfig AccountConfig::FromJson(const nlohmann::json& object, std::string_view source) {
  AccountConfig config;
  if (!object.is_object()) {
    engine::Log::Warning(std::string(source) + ": expected an object; no advert units or attribution tokens");
    return config;
  }
  static constexpr const char* kKnown[] = {"bannerAdUnits", "interstitialAdUnits", "rewardedVideoAdUnits",
                                           "rewardedRichMediaAdUnits", "attributionTokens"};
  for (const auto& [key, value] : object.items()) {
    // A misspelt field name is reported but does not stop the other fields from being read.
    if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown)) Warn(source, key, "unknown field; ignored");
  }
  config.bannerAdUnits = ReadUnits(object, "bannerAdUnits", source);
  config.interstitialAdUnits = ReadUnits(object, "interstitialAdUnits", source);
  config.rewardedVideoAdUnits = ReadUnits(object, "rewardedVideoAdUnits", source);
  config.rewardedRichMediaAdUnits = ReadUnits(object, "rewardedRichMediaAdUnits", source);
  if (const auto it = object.find("attributionTokens"); it != object.end()) {
    if (!it->is_object()) {
      Warn(source, "attributionTokens", "expected an object of event name to token");
    } else {
      for (const auto& [name, token] : it->items()) {
        if (!token.is_string() || !IsAttributionToken(token.get<std::string>())) {
          Warn(source, "attributionTokens." + name, "expected 6 lowercase letters or digits; left out");
          continue;
        }
        config.attributionTokens[name] = token.get<std::string>();
      }
    }
  }
  return config;
}

AccountConfig AccountConfig::Load(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::string text;
  std::string why;
  if (!engine::FileSystem::ReadText(path, text, why, engine::FileSystem::kContentJsonBytes)) {
    engine::Log::Warning(why + "; no advert units or attribution tokens");
    return {};
  }
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    engine::Log::Warning(name + ": not valid JSON; no advert units or attribution tokens");
    return {};
  }
  return FromJson(parsed, name);
}

const AccountConfig& AccountConfig::Current() { return Installed(); }

void AccountConfig::SetCurrent(AccountConfig config) { Installed() = std::move(config); }

}  // namespace game
