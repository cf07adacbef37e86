// Numbers in a script that do not fit what they drive are refused, not wrapped.

#include "game/headless/Script.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using nlohmann::json;

// One refused script with the exact message it must give. The name becomes part of the test's
// name, so it has to be unique and made of letters and digits.
struct RefusedCase {
  const char* name;
  const char* script;
  const char* error;
};

// A time is refused by the number of frames it comes to, not by its length alone: 11 s at a frame
// time of 0.000001 s is 11000000 frames, over the limit of 10000000, while 100000 s passes at the
// default frame time in the test below.
const RefusedCase refused[] = {
    // Read as signed 64-bit numbers these would be -1 and -5.
    {"UnsignedSetting", R"({"settings": {"Level": 18446744073709551615}, "steps": []})",
     "script: settings: Level: expected a whole 32-bit number"},
    {"UnsignedSettingMinusFive", R"({"settings": {"Coin": 18446744073709551611}, "steps": []})",
     "script: settings: Coin: expected a whole 32-bit number"},
    {"UnsignedFrames", R"({"steps": [{"frames": 18446744073709551615}]})",
     "script: step 1: frames: expected a whole number from 0 to 10000000"},
    {"TooManyFrames", R"({"steps": [{"frames": 10000001}]})",
     "script: step 1: frames: expected a whole number from 0 to 10000000"},
    {"HugeWait", R"({"steps": [{"wait": 1e8}]})",
     "script: step 1: 100000000.0 s is more than 10000000 frames at this frame time"},
    {"HugeTimeout", R"({"steps": [{"waitFor": "outcome", "timeout": 1e8}]})",
     "script: step 1: 100000000.0 s is more than 10000000 frames at this frame time"},
    {"HugeMove", R"({"steps": [{"moveTo": [1, 2], "over": 3.6e7}]})",
     "script: step 1: 36000000.0 s is more than 10000000 frames at this frame time"},
    {"LongWaitAtATinyFrameTime", R"({"frameTime": 1e-6, "steps": [{"wait": 11}]})",
     "script: step 1: 11.0 s is more than 10000000 frames at this frame time"},
};

class RefusedNumbers : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedNumbers, NameTheStepAndTheLimit) {
  const RefusedCase& c = GetParam();
  Script script;
  std::string error;
  // Every row is well-formed JSON, so json::parse accepts it and the refusal comes from
  // Script::Parse. The whole message is compared, so a change of wording there has to be made in
  // the table too.
  EXPECT_FALSE(Script::Parse(json::parse(c.script), script, error));
  EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Script, RefusedNumbers, ::testing::ValuesIn(refused),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ScriptNumbers, TheLimitsThemselvesAreAccepted) {
  Script script;
  std::string error;
  // Holds both ends of the 32-bit range and the largest frame count. At 60 frames per second,
  // 166666 s would be 9999960 frames, just inside the limit.
  ASSERT_TRUE(Script::Parse(json::parse(R"({"settings": {"Level": 2147483647, "Coin": -2147483648},
      "steps": [{"frames": 10000000}, {"wait": 100000}, {"waitFor": "outcome", "timeout": 166666}]})"),
                            script, error))
      << error;
  EXPECT_EQ(script.settings["Level"], 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is applied
  // only after the literal is read.
  EXPECT_EQ(script.settings["Coin"], -2147483647 - 1);
  EXPECT_EQ(script.steps[0].frames, 10000000);
}

}  // namespace
}  // namespace game
