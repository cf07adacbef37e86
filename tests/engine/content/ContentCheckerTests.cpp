#include "engine/content/ContentChecker.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using contenttest::Sleeper;
using contenttest::SpeedData;
using engine::Assets;
using engine::ContentChecker;
using Strings = std::vector<std::string>;

// Paths are relative to the root given to Run. From here a file is levels/level1.json and gets the
// template check; seen from FixtureRoot() it starts with checker/ and matches no kind, so the
// faults planted here do not show up there.
std::string CheckerRoot() { return contenttest::FixtureRoot() + "/checker"; }

/// What the game adds: its catalogue file, its pose folder and a whole-content limit.
ContentChecker GameLikeChecker() {
  ContentChecker checker;
  checker.AddKind("catalogue.json", [](Assets& assets, const std::string& path, Strings& errors) {
    nlohmann::json json;
    std::string error;
    // After a failed read there is no list to go through, so the read error is the one thing
    // reported for this file.
    if (!assets.ReadJson(path, json, error)) {
      errors.push_back(error);
      return;
    }
    const auto& levels = json["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
      std::string missing;
      // An empty result means the path was refused or not found, and `missing` then holds the
      // reason. For levels[1] that is "levels/level9.json: file not found", which is appended
      // after the index.
      if (assets.Resolve(levels[i].get<std::string>(), missing).empty()) {
        errors.push_back(path + ": (root): levels[" + std::to_string(i) + "]: " + missing);
      }
    }
  });
  checker.AddAssetKind<SpeedData>("poses/");
  checker.AddRule([](Assets& assets, Strings& errors) {
    nlohmann::json json;
    std::string error;
    // The catalogue check above already reports an unreadable file, so the rule stays silent
    // instead of repeating it.
    if (!assets.ReadJson("catalogue.json", json, error)) return;
    const size_t count = json["levels"].size();
    const size_t limit = json["maxLevels"].get<size_t>();
    // The fixture lists 2 levels with maxLevels 1, so this fires; a count equal to the limit
    // passes.
    if (count > limit) {
      errors.push_back("catalogue.json: (root): levels: " + std::to_string(count) + " levels, more than maxLevels " +
                       std::to_string(limit));
    }
  });
  // The lambdas capture nothing, so the checker can be returned by value and run after this
  // function has ended.
  return checker;
}

TEST(ContentChecker, ReportsEveryFaultOfEveryKindInPathOrder) {
  contenttest::RegisterTestComponents();
  Sleeper::Awoken().clear();
  const ContentChecker::Result result = GameLikeChecker().Run(CheckerRoot());
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.errors,
            (Strings{
                "catalogue.json: (root): levels[1]: levels/level9.json: file not found",
                "levels/level1.json: Level 1/Clock: Holder.peer: dangling reference: \"Good/Child\" has no Holder",
                "levels/level2.json: Level 2/Bed: template: missing template: templates/missing.json: file not found",
                // Met first through level 3, which includes it; not repeated for the file itself.
                "templates/broken.json: Broken: Holder.speeed: unknown field",
                "templates/broken.json: Broken: components: unknown component type \"Nope\"",
                "poses/pose1.json: SpeedData: count: expected a whole number in 32-bit range, got a string",
                "catalogue.json: (root): levels: 2 levels, more than maxLevels 1",
            }));
  // stray.json has no kind; readme.txt is not JSON; .hidden is skipped.
  EXPECT_EQ(result.warnings, (Strings{"stray.json: no check knows this kind of file"}));
  EXPECT_EQ(result.filesChecked, 8);
  EXPECT_EQ(result.checksThrown, 0);
  // The content's components were built but never woken.
  EXPECT_TRUE(Sleeper::Awoken().empty());
}

TEST(ContentChecker, WithoutTheGamesKindsTheirFilesAreWarnings) {
  contenttest::RegisterTestComponents();
  const ContentChecker::Result result = ContentChecker().Run(CheckerRoot());
  EXPECT_EQ(result.warnings, (Strings{"catalogue.json: no check knows this kind of file",
                                      "poses/pose1.json: no check knows this kind of file",
                                      "poses/pose2.json: no check knows this kind of file",
                                      "stray.json: no check knows this kind of file"}));
  // The seven errors of the full check less three: the two about catalogue.json and the one about
  // pose1.json.
  EXPECT_EQ(result.errors.size(), 4u);
  EXPECT_EQ(result.filesChecked, 5);
}

TEST(ContentChecker, LongestPrefixWinsAndAThrowingCheckIsReported) {
  contenttest::RegisterTestComponents();
  ContentChecker checker;
  // A narrower kind inside levels/ takes its file from the template check.
  checker.AddKind("levels/level2", [](Assets&, const std::string& path, Strings& errors) {
    errors.push_back(path + ": (root): claimed");
  });
  checker.AddKind("poses/", [](Assets&, const std::string&, Strings&) {
    throw std::runtime_error("boom");
  });
  const ContentChecker::Result result = checker.Run(CheckerRoot());
  const auto has = [&](const std::string& message) {
    return std::find(result.errors.begin(), result.errors.end(), message) != result.errors.end();
  };
  EXPECT_TRUE(has("levels/level2.json: (root): claimed"));
  EXPECT_FALSE(has("levels/level2.json: Level 2/Bed: template: missing template: templates/missing.json: file not found"));
  EXPECT_TRUE(has("poses/pose1.json: check failed: boom"));
  EXPECT_TRUE(has("poses/pose2.json: check failed: boom"));
  EXPECT_EQ(result.checksThrown, 2);
  EXPECT_TRUE(has("templates/broken.json: Broken: Holder.speeed: unknown field"));
}

TEST(ContentChecker, ATemplateAskedForByTwoChecksIsBuiltOnce) {
  contenttest::RegisterTestComponents();
  const auto madeIn = [](const ContentChecker& checker) {
    const int before = Sleeper::Made();
    const ContentChecker::Result result = checker.Run(CheckerRoot());
    return std::pair(Sleeper::Made() - before, result.errors);
  };
  const auto [alone, aloneErrors] = madeIn(ContentChecker());
  ContentChecker twice;
  // As the game's catalogue check does for every level it lists.
  twice.AddKind("catalogue.json", [](Assets& assets, const std::string&, Strings& errors) {
    ContentChecker::CheckTemplate(assets, "levels/level1.json", errors);
    ContentChecker::CheckTemplate(assets, "templates/good.json", errors);
  });
  const auto [asked, askedErrors] = madeIn(twice);
  EXPECT_GT(alone, 0);
  EXPECT_EQ(asked, alone);
  EXPECT_EQ(askedErrors, aloneErrors) << "the errors are the same, each still listed once";
}

TEST(ContentChecker, ALinkedFileIsCheckedUnderItsOwnName) {
  contenttest::RegisterTestComponents();
  TempFolder dir;
  std::filesystem::create_directories(dir / "content/levels");
  std::filesystem::create_directories(dir / "elsewhere");
  std::ofstream(dir / "elsewhere/real.json") << R"({ "name": "Real", "components": [ { "type": "Nope" } ] })";
  // The game reads levels/linked.json through the link: so must the check.
  std::filesystem::create_symlink(dir / "elsewhere/real.json", dir / "content/levels/linked.json");
  const ContentChecker::Result result = ContentChecker().Run(dir / "content");
  EXPECT_EQ(result.errors, (Strings{"levels/linked.json: Real: components: unknown component type \"Nope\""}));
  EXPECT_EQ(result.warnings, Strings{});
  EXPECT_EQ(result.filesChecked, 1);
}

TEST(ContentChecker, CleanContentPassesAndAMissingFolderFails) {
  contenttest::RegisterTestComponents();
  ContentChecker checker;
  // The template tests' own folder: its seven templates/ are sound; errors/ and
  // data/ hold no registered kind, so they are warnings only.
  const ContentChecker::Result clean = checker.Run(contenttest::FixtureRoot());
  EXPECT_EQ(clean.errors, Strings{});
  EXPECT_TRUE(clean.Ok());
  EXPECT_EQ(clean.filesChecked, 7);
  EXPECT_FALSE(clean.warnings.empty());

  // A missing folder must give an error, not an empty result that passes for having no faults.
  const ContentChecker::Result missing = checker.Run(contenttest::FixtureRoot() + "/no_such_folder");
  EXPECT_FALSE(missing.Ok());
  ASSERT_EQ(missing.errors.size(), 1u);
  // The text before this ending depends on where the source tree lies on the machine.
  EXPECT_TRUE(missing.errors[0].ends_with("no_such_folder: not a content folder"));
}

TEST(ContentChecker, WarningRulesWarnWithoutFailing) {
  contenttest::RegisterTestComponents();
  ContentChecker checker;
  checker.AddWarningRule([](Assets&, Strings& warnings) { warnings.push_back("levels/x.json: Zone: looks wrong"); });
  checker.AddWarningRule([](Assets&, Strings&) { throw std::runtime_error("boom"); });
  const ContentChecker::Result result = checker.Run(contenttest::FixtureRoot());
  EXPECT_TRUE(result.Ok()) << "warnings never fail the content";
  EXPECT_NE(std::find(result.warnings.begin(), result.warnings.end(), "levels/x.json: Zone: looks wrong"),
            result.warnings.end());
  EXPECT_NE(std::find(result.warnings.begin(), result.warnings.end(), "(content rule): check failed: boom"),
            result.warnings.end());
  EXPECT_EQ(result.checksThrown, 1);
}

/// A content folder holding one sound level, and whatever each case adds.
struct WalkFixture {
  TempFolder dir;
  std::filesystem::path content = dir / "content";
  WalkFixture() {
    std::filesystem::create_directories(content / "levels");
    std::ofstream(content / "levels/good.json") << R"({ "name": "Good" })";
  }
};

bool Contains(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ContentChecker, AnEntryThatCannotBeReadIsReportedAndTheWalkGoesOn) {
  contenttest::RegisterTestComponents();
  WalkFixture f;
  namespace fs = std::filesystem;
  // A link to itself: asking what it is fails (ELOOP) for root and user alike.
  fs::create_symlink("loop.json", f.content / "levels/loop.json");
  fs::create_symlink(f.dir / "nowhere.json", f.content / "levels/gone.json");
  fs::create_symlink("self", f.content / "self");
  // A FIFO where a level should be: the game refuses to open it (it would block).
  ASSERT_EQ(::mkfifo((f.content / "levels/pipe.json").c_str(), 0600), 0);
  const ContentChecker::Result result = ContentChecker().Run(f.content);
  EXPECT_TRUE(Contains(result.errors, "levels/loop.json: cannot be read: " +
                                          std::make_error_code(std::errc::too_many_symbolic_link_levels).message()))
      << ::testing::PrintToString(result.errors);
  EXPECT_TRUE(Contains(result.errors, "levels/gone.json: cannot be read: a link to nothing"));
  EXPECT_TRUE(Contains(result.errors, "self: cannot be read: " +
                                          std::make_error_code(std::errc::too_many_symbolic_link_levels).message()));
  EXPECT_TRUE(Contains(result.errors, "levels/pipe.json: cannot be read: not a regular file"));
  EXPECT_EQ(result.errors.size(), 4u) << ::testing::PrintToString(result.errors);
  EXPECT_EQ(result.filesChecked, 1) << "the sound level is still checked";
}

TEST(ContentChecker, ALinkIntoAFolderThatMayNotBeEnteredIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "root enters every folder";
  contenttest::RegisterTestComponents();
  WalkFixture f;
  namespace fs = std::filesystem;
  fs::create_directories(f.dir / "locked/inner");
  std::ofstream(f.dir / "locked/inner/level.json") << "{}";
  fs::create_symlink(f.dir / "locked/inner/level.json", f.content / "levels/locked.json");
  fs::create_symlink(f.dir / "locked/inner", f.content / "templates");
  fs::permissions(f.dir / "locked", fs::perms::none);
  const ContentChecker::Result result = ContentChecker().Run(f.content);
  fs::permissions(f.dir / "locked", fs::perms::owner_all);
  const std::string denied = std::make_error_code(std::errc::permission_denied).message();
  EXPECT_EQ(result.errors, (Strings{"levels/locked.json: cannot be read: " + denied,
                                    "templates: cannot be read: " + denied}));
  EXPECT_EQ(result.filesChecked, 1);
}

TEST(ContentChecker, ALinkOutOfTheFolderIsFollowedAndNoted) {
  contenttest::RegisterTestComponents();
  WalkFixture f;
  namespace fs = std::filesystem;
  fs::create_directories(f.dir / "shared/templates");
  std::ofstream(f.dir / "shared/templates/bad.json") << R"({ "name": "Bad", "components": [ { "type": "Nope" } ] })";
  // A linked folder is walked as the game reads it; a link back up is walked once.
  fs::create_symlink(f.dir / "shared/templates", f.content / "templates");
  fs::create_symlink("..", f.content / "levels/up");
  fs::create_symlink("good.json", f.content / "levels/alias.json");
  const ContentChecker::Result result = ContentChecker().Run(f.content);
  EXPECT_EQ(result.errors, (Strings{"templates/bad.json: Bad: components: unknown component type \"Nope\""}));
  EXPECT_EQ(result.notes, (Strings{"templates: a link leading outside the content folder, to " +
                                   fs::canonical(f.dir / "shared/templates").string() + ": followed"}))
      << "a link inside the folder is not worth a note";
  EXPECT_EQ(result.filesChecked, 3);
}

TEST(ContentChecker, AFolderWithNothingToCheckFails) {
  contenttest::RegisterTestComponents();
  TempFolder empty;
  std::ofstream(empty / "readme.txt") << "not content";
  const ContentChecker::Result result = ContentChecker().Run(empty.Path());
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.errors,
            (Strings{empty.Path().string() + ": no content here: no file that a check knows (main.json, levels/...)"}));
}

}  // namespace
