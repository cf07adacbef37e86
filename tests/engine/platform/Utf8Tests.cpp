#include "engine/platform/Utf8.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct Utf8Case {
  const char* name;
  std::string in;
  std::string out;
  /// Whether nlohmann-json's own repair (dump with error_handler_t::replace)
  /// writes the same bytes. It does not for a truncated sequence, which it
  /// replaces by one U+FFFD where this repair gives one per byte, as it does
  /// for every other bad byte; so the repair stays ours.
  bool sameAsJsonReplace = true;
};

// The three UTF-8 bytes of U+FFFD, the replacement character.
const std::string kReplacement = "\xEF\xBF\xBD";

const Utf8Case utf8Cases[] = {
    {"Ascii", "Level 7", "Level 7"},
    {"Empty", "", ""},
    {"TwoThreeFourByteForms", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"StrayFF", "Lev\xFF", "Lev" + kReplacement},
    {"LoneContinuation", "a\x80" "b", "a" + kReplacement + "b"},
    {"TruncatedAtEnd", "x\xE2\x82", "x" + kReplacement + kReplacement, false},
    {"TruncatedBeforeAscii", "\xE2\x82" "a", kReplacement + kReplacement + "a", false},
    {"Overlong", "\xC0\xAF", kReplacement + kReplacement},
    {"Surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
    {"AboveUnicode", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
    {"Latin1Word", "caf\xE9!", "caf" + kReplacement + "!"},
};

class Utf8Text : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, BadBytesBecomeReplacementCharacters) {
  const Utf8Case& c = GetParam();
  const std::string valid = engine::ValidUtf8(c.in);
  EXPECT_EQ(valid, c.out);
  EXPECT_TRUE(engine::IsValidUtf8(valid));
  EXPECT_EQ(engine::IsValidUtf8(c.in), c.in == c.out);
  // What the JSON writers need: the result dumps without throwing.
  EXPECT_NO_THROW((void)nlohmann::json(valid).dump());
  const std::string jsonReplaced =
      nlohmann::json(c.in).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  EXPECT_EQ(nlohmann::json(valid).dump() == jsonReplaced, c.sameAsJsonReplace) << jsonReplaced;
}

// The case name becomes part of the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Text, ::testing::ValuesIn(utf8Cases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
