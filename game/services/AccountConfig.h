#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Account identifiers: the advert units per format and the attribution
/// tokens by name. They live in a content file (content/ads.json), never in
/// code:
/// ```json
/// { "bannerAdUnits": ["<32 lowercase hex>"], "interstitialAdUnits": ["…"],
///   "rewardedVideoAdUnits": ["…"], "rewardedRichMediaAdUnits": ["…"],
///   "attributionTokens": { "lvl10": "ab12cd", "lvl20": "…", "lvl30": "…",
///                          "lvl40": "…", "lvl50": "…" } }
/// ```
/// Every field is optional. An advert unit must be 32 lowercase hexadecimal
/// characters and a token 6 lowercase letters or digits; a bad one is left
/// out with a warning (`file: bannerAdUnits[0]: reason`), the rest is kept.
struct AccountConfig {
  std::vector<std::string> bannerAdUnits;
  std::vector<std::string> interstitialAdUnits;
  std::vector<std::string> rewardedVideoAdUnits;
  std::vector<std::string> rewardedRichMediaAdUnits;
  /// Token by event name ("lvl10" … "lvl50").
  std::map<std::string, std::string, std::less<>> attributionTokens;

  /// The token named `name`, or empty when the configuration has none.
  std::string AttributionToken(std::string_view name) const;

  /// Reads the file; a missing or unparsable file, or one that is not an
  /// object, logs one warning and gives an empty configuration.
  static AccountConfig Load(const std::filesystem::path& path);
  /// The same rules for parsed JSON; `source` starts warning lines.
  static AccountConfig FromJson(const nlohmann::json& object, std::string_view source);

  static bool IsAdvertUnit(std::string_view text);
  static bool IsAttributionToken(std::string_view text);

  /// The configuration the app loaded at start-up, for the components that
  /// hand it on (the ad facade, the milestone events). Empty until set.
  static const AccountConfig& Current();
  static void SetCurrent(AccountConfig config);
};

}  // namespace game
