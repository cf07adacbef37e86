#include "game/services/AdvertFill.h"

#include <cmath>

namespace game {

namespace {

[[nodiscard]] bool ReadBool(const nlohmann::json& value, const char* field, bool& out, std::string& error) {
  if (!value.is_boolean()) {
    error = std::string(field) + ": expected true or false";
    return false;
  }
  out = value.get<bool>();
  return true;
}

}  // namespace

bool AdvertFill::Parse(const nlohmann::json& object, const AdvertFill& base, AdvertFill& out, std::string& error) {
  if (!object.is_object()) {
    error = "expected an object";
    return false;
  }
  AdvertFill fill = base;
  // Fields the object omits keep the value from `base`. Keys come in sorted order, so of several
  // bad fields the alphabetically first is reported: with "rewarded": 1 and "banner": 0, the error
  // names banner.
  for (const auto& [key, value] : object.items()) {
    if (key == "banner") {
      if (!ReadBool(value, "banner", fill.banner, error)) return false;
    } else if (key == "interstitial") {
      if (!ReadBool(value, "interstitial", fill.interstitial, error)) return false;
    } else if (key == "rewarded") {
      if (!ReadBool(value, "rewarded", fill.rewarded, error)) return false;
    } else if (key == "autoClose") {
      if (!ReadBool(value, "autoClose", fill.autoClose, error)) return false;
    } else if (key == "rewardedResult") {
      // A value that is not a string becomes nullopt, so it shares the error below with a name the
      // parser rejects.
      const auto result = value.is_string() ? ParseRewardedResult(value.get<std::string>()) : std::nullopt;
      if (!result) {
        error = "rewardedResult: expected \"Finished\", \"Skipped\" or \"Failed\"";
        return false;
      }
      fill.rewardedResult = *result;
    } else if (key == "countdownSeconds") {
      // The checks run left to right, so get<double>() is reached only for a number; 0 itself is
      // accepted.
      if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0) {
        error = "countdownSeconds: expected a number of seconds, 0 or more";
        return false;
      }
      fill.countdownSeconds = value.get<float>();
    } else {
      error = key + ": unknown field (known: banner, interstitial, rewarded, rewardedResult, autoClose, countdownSeconds)";
      return false;
    }
  }
  out = fill;
  return true;
}

}  // namespace game
