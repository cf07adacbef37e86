/*
 * Checks how a JSON block is laid over a base set of advert settings. Parse() takes the named
 * fields from the block and the others from the base; on a fault it returns false, describes the
 * fault in the error text and leaves the output untouched.
 */
#include "game/services/AdvertFill.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::AdvertFill;
using game::TQRewardedAdResult;

TEST(AdvertFill, ScriptBlockOverridesOnlyWhatItNames) {
  AdvertFill base;
  // Differs from the default, so finding it true in the result proves that unnamed fields come
  // from the base and not from a new AdvertFill.
  base.autoClose = true;
  AdvertFill out;
  std::string error;
  ASSERT_TRUE(AdvertFill::Parse(nlohmann::json::parse(R"({ "interstitial": false, "rewardedResult": "Skipped" })"),
                                base, out, error))
      << error;
  EXPECT_FALSE(out.interstitial);
  EXPECT_EQ(out.rewardedResult, TQRewardedAdResult::Skipped);
  EXPECT_TRUE(out.banner);
  EXPECT_TRUE(out.rewarded);
  EXPECT_TRUE(out.autoClose);
  EXPECT_FLOAT_EQ(out.countdownSeconds, 5.0f);
}

TEST(AdvertFill, FaultsNameTheFieldAndChangeNothing) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The last case puts a valid field before a misspelt one: a single unknown name is enough to
  // refuse the whole block.
  const Case cases[] = {
      {R"([true])", "expected an object"},
      {R"({ "interstitial": "yes" })", "interstitial: expected true or false"},
      {R"({ "rewardedResult": "finished" })", "rewardedResult: expected \"Finished\", \"Skipped\" or \"Failed\""},
      {R"({ "rewardedResult": 2 })", "rewardedResult: expected \"Finished\", \"Skipped\" or \"Failed\""},
      {R"({ "countdownSeconds": -1 })", "countdownSeconds: expected a number of seconds, 0 or more"},
      {R"({ "countdownSeconds": "5" })", "countdownSeconds: expected a number of seconds, 0 or more"},
      {R"({ "rewarded": true, "interstital": true })", "interstital: unknown field"},
  };
  for (const Case& c : cases) {
    AdvertFill out;
    out.banner = false;  // a marker that must survive a failed parse
    std::string error;
    EXPECT_FALSE(AdvertFill::Parse(nlohmann::json::parse(c.json), AdvertFill{}, out, error)) << c.json;
    // A search from the end limited to position 0 tests whether the error starts with the expected
    // text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.json << " gave: " << error;
    EXPECT_FALSE(out.banner) << c.json;
  }
}

}  // namespace
