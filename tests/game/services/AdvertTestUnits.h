#pragma once

#include <string>
#include <vector>

// Made-up advert units in the real shape (32 lowercase hex characters); test data only.
inline const std::vector<std::string> kRewardedUnits = {"0123456789abcdef0123456789abcdef"};
inline const std::vector<std::string> kBannerUnits = {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"};
inline const std::vector<std::string> kInterstitialUnits = {"fedcba9876543210fedcba9876543210"};
