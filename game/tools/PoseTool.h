#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace game {

/// `ragnap pose`: builds `levelTemplate` (a content path) in a bare physics
/// scene, lets its character fall and settle for `settleSeconds` (0: takes it
/// as placed; at most kMaxSettleSeconds), and writes the character's start
/// pose to `outPath`. Returns 0 on success, 1 with a message on `err`
/// otherwise, 2 for a settle time out of range (a usage error).
constexpr float kMaxSettleSeconds = 60.0f;
int WritePose(const std::filesystem::path& contentDir, const std::string& levelTemplate, const std::string& outPath,
              float settleSeconds, std::ostream& err);

}  // namespace game
