#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

/// One analytics event as Kestrum sends it. Level events use the types
/// "level_started", "level_completed" and "level_failed"; custom events carry
/// the caller's type ("level_restarted", "level_skipped", "item_grabbed").
struct AnalyticsEvent {
  using Parameters = std::map<std::string, std::string>;

  std::string type;
  /// Level number (the zero-based index + 1) the event concerns.
  int level = 0;
  /// Empty for every event the game sends today.
  Parameters parameters;

  /// `{"event":"level_completed","level":3}`, plus "parameters" when there are any.
  nlohmann::json ToJson() const;
  bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace game
