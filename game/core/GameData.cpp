/*
 * Checks the level catalogue and collects a message for each problem instead of stopping at the
 * first.
 */
#include "game/core/GameData.h"

namespace game {

std::vector<std::string> GameData::Problems() const {
  std::vector<std::string> problems;
  if (sets.empty()) problems.emplace_back("sets: the catalogue needs at least one set");
  size_t total = 0;
  for (size_t s = 0; s < sets.size(); ++s) {
    total += sets[s].Levels.size();
    for (size_t l = 0; l < sets[s].Levels.size(); ++l) {
      if (!sets[s].Levels[l].levelPrefab) {
        problems.push_back("sets[" + std::to_string(s) + "].Levels[" + std::to_string(l) +
                           "].levelPrefab: every level needs a template");
      }
    }
  }
  // Skipped when there are no sets, since that case already has its own message; sets that are all
  // empty end up here.
  if (!sets.empty() && total == 0) problems.emplace_back("sets: the catalogue needs at least one level");
  return problems;
}

}  // namespace game
