/*
 * Converts rewarded results to text and back; parsing compares against the names the first
 * function returns, so the two directions cannot drift apart.
 */
#include "game/services/TQRewardedAdResult.h"

namespace game {

std::string_view RewardedResultName(TQRewardedAdResult result) {
  switch (result) {
    case TQRewardedAdResult::Failed: return "Failed";
    case TQRewardedAdResult::Skipped: return "Skipped";
    case TQRewardedAdResult::Finished: return "Finished";
  }
  return "Unknown";
}

std::optional<TQRewardedAdResult> ParseRewardedResult(std::string_view name) {
  // A new enumerator must be added to this list, or its name will not parse.
  for (TQRewardedAdResult r : {TQRewardedAdResult::Failed, TQRewardedAdResult::Skipped, TQRewardedAdResult::Finished}) {
    if (name == RewardedResultName(r)) return r;
  }
  return std::nullopt;
}

}  // namespace game
