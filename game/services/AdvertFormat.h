#pragma once

#include <string_view>

namespace game {

enum class AdvertFormat { Banner, Interstitial, Rewarded };

/// "banner", "interstitial", "rewarded": the names traces and settings use.
std::string_view AdvertFormatName(AdvertFormat format);

}  // namespace game
