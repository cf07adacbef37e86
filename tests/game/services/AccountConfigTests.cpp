#include "game/services/AccountConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.h"
#include "tests/game/services/AdvertTestUnits.h"
#include "tests/support/TempFolder.h"

namespace {

using game::AccountConfig;

class AccountConfigTest : public ::testing::Test {
 protected:
  // The console switch is shared by the whole process, so TearDown turns it on again for the tests
  // that follow. LogCapture still receives the lines.
  void SetUp() override { engine::Log::SetConsole(false); }
  void TearDown() override { engine::Log::SetConsole(true); }
  TempFolder folder;
};

TEST_F(AccountConfigTest, IdentifierShapes) {
  struct Case {
    const char* text;
    bool unit, token;
  };
  // A unit is exactly 32 characters of 0-9 and a-f: upper case, 31 or 33 characters, or a single g
  // are refused. A token is exactly 6 characters of 0-9 and a-z, so zzzzzz passes, while 5 or 7
  // characters, a dash or a capital do not. The lengths differ, so no text can be both.
  const Case cases[] = {
      {"0123456789abcdef0123456789abcdef", true, false},
      {"0123456789ABCDEF0123456789ABCDEF", false, false},
      {"0123456789abcdef0123456789abcde", false, false},
      {"0123456789abcdef0123456789abcdef0", false, false},
      {"0123456789abcdeg0123456789abcdef", false, false},
      {"ab12cd", false, true},
      {"zzzzzz", false, true},
      {"ab12c", false, false},
      {"ab12cde", false, false},
      {"ab-2cd", false, false},
      {"Ab12cd", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AccountConfig::IsAdvertUnit(c.text), c.unit) << c.text;
    EXPECT_EQ(AccountConfig::IsAttributionToken(c.text), c.token) << c.text;
  }
}

TEST_F(AccountConfigTest, GoodFileGivesEveryListAndToken) {
  // The first three lists must hold the same strings as the shared constants from
  // AdvertTestUnits.h that they are compared with below.
  const auto path = folder.Write("ads.json", R"({
    "bannerAdUnits": ["aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"],
    "interstitialAdUnits": ["fedcba9876543210fedcba9876543210"],
    "rewardedVideoAdUnits": ["0123456789abcdef0123456789abcdef"],
    "rewardedRichMediaAdUnits": ["bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"],
    "attributionTokens": { "lvl10": "aaaa10", "lvl50": "bbbb50" } })");
  engine::LogCapture log;
  const AccountConfig config = AccountConfig::Load(path);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(config.bannerAdUnits, kBannerUnits);
  EXPECT_EQ(config.interstitialAdUnits, kInterstitialUnits);
  EXPECT_EQ(config.rewardedVideoAdUnits, kRewardedUnits);
  EXPECT_EQ(config.rewardedRichMediaAdUnits, (std::vector<std::string>{"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"}));
  EXPECT_EQ(config.AttributionToken("lvl10"), "aaaa10");
  EXPECT_EQ(config.AttributionToken("lvl50"), "bbbb50");
  // A name that the file does not give yields an empty string and no fault.
  EXPECT_EQ(config.AttributionToken("lvl20"), "");
}

TEST_F(AccountConfigTest, BadEntriesAreLeftOutAndNamedWithoutTheirValues) {
  // Four different faults: a bad entry beside a good one, a plain string where a list belongs, a
  // token of the right length in capitals, and a field name that is not known. The last is
  // reported even though its list is empty.
  const auto path = folder.Write("ads.json", R"({
    "bannerAdUnits": ["NOT-A-UNIT", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"],
    "interstitialAdUnits": "fedcba9876543210fedcba9876543210",
    "attributionTokens": { "lvl10": "SECRET", "lvl20": "aaaa20" },
    "rewardedAdUnits": [] })");
  engine::LogCapture log;
  const AccountConfig config = AccountConfig::Load(path);
  const std::string file = path.string();
  EXPECT_EQ(log.CountStartingWith(file + ": bannerAdUnits[0]: expected 32 lowercase hexadecimal characters"), 1);
  EXPECT_EQ(log.CountStartingWith(file + ": interstitialAdUnits: expected an array"), 1);
  EXPECT_EQ(log.CountStartingWith(file + ": attributionTokens.lvl10: expected 6 lowercase letters or digits"), 1);
  EXPECT_EQ(log.CountStartingWith(file + ": rewardedAdUnits: unknown field"), 1);
  // The exact total shows that the lists missing from this file are not reported as faults.
  EXPECT_EQ(log.Lines().size(), 4u);
  // The log may say where a bad value stands but must not repeat it, since these are account
  // identifiers.
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("NOT-A-UNIT"), std::string::npos) << line;
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
  }
  // The good entry survives its bad neighbour, just as lvl20 does below.
  EXPECT_EQ(config.bannerAdUnits, kBannerUnits);
  EXPECT_TRUE(config.interstitialAdUnits.empty());
  EXPECT_EQ(config.AttributionToken("lvl10"), "");
  EXPECT_EQ(config.AttributionToken("lvl20"), "aaaa20");
}

TEST_F(AccountConfigTest, UnreadableFileGivesAnEmptyConfiguration) {
  struct Case {
    const char* name;
    const char* text;  // null: missing
    const char* fault;
  };
  const Case cases[] = {{"missing.json", nullptr, "cannot be read"},
                        {"broken.json", R"({ "bannerAdUnits": [ )", "not valid JSON"},
                        {"list.json", "[]", "expected an object"},
                        {"folder.json", "", "cannot be read: a folder where a file is expected"}};
  for (const Case& c : cases) {
    // A null text only forms the path and creates nothing, so the load meets a file that does not
    // exist.
    const auto path = c.text ? folder.Write(c.name, c.text) : folder / c.name;
    // The path is first written as an empty file and then replaced by a directory of the same
    // name, so opening it fails for another reason than a missing file.
    if (std::string(c.name) == "folder.json") {
      std::filesystem::remove(path);
      std::filesystem::create_directory(path);
    }
    engine::LogCapture log;
    const AccountConfig config = AccountConfig::Load(path);
    // Stops the test unless there is exactly one line, because the next check prints the first
    // line when it fails.
    ASSERT_EQ(log.Lines().size(), 1u) << c.name;
    EXPECT_EQ(log.CountStartingWith(path.string() + ": " + c.fault), 1) << log.Lines()[0];
    EXPECT_TRUE(config.bannerAdUnits.empty() && config.attributionTokens.empty()) << c.name;
  }
}

TEST_F(AccountConfigTest, ShippedFileIsValid) {
  const std::filesystem::path shipped = std::filesystem::path(RAGNAP_SOURCE_DIR) / "content/ads.json";
  // The test is skipped, not failed, when the content folder has no such file.
  if (!std::filesystem::exists(shipped)) GTEST_SKIP() << shipped << " is not in the tree yet";
  engine::LogCapture log;
  const AccountConfig config = AccountConfig::Load(shipped);
  // The message is built only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  EXPECT_EQ(config.bannerAdUnits.size(), 1u);
  EXPECT_EQ(config.interstitialAdUnits.size(), 1u);
  EXPECT_EQ(config.rewardedVideoAdUnits.size(), 1u);
  EXPECT_EQ(config.rewardedRichMediaAdUnits.size(), 1u);
  // An absent name gives an empty string, which is not a valid token, so this checks both presence
  // and shape.
  for (const char* name : {"lvl10", "lvl20", "lvl30", "lvl40", "lvl50"}) {
    EXPECT_TRUE(AccountConfig::IsAttributionToken(config.AttributionToken(name))) << name;
  }
}

}  // namespace
