#pragma once

#include <optional>
#include <string_view>

namespace game {

/// How a rewarded advert ended, as the advert manager reports it.
enum class TQRewardedAdResult {
  /// It could not be played at all.
  Failed = 0,
  /// Closed before the reward was granted.
  Skipped = 1,
  /// Closed after the reward was granted (watched to the end).
  Finished = 2,
};

/// "Failed", "Skipped", "Finished"; "Unknown" for any other value.
std::string_view RewardedResultName(TQRewardedAdResult result);
/// The inverse, exact and case-sensitive; nullopt for anything else.
std::optional<TQRewardedAdResult> ParseRewardedResult(std::string_view name);

}  // namespace game
