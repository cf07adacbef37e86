// What the store does with a settings file it did not write itself or that got damaged, and with
// a folder it cannot write to.

#include "engine/platform/SettingsStore.h"

#include "tests/engine/platform/SettingsStoreTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// One damaged file with what loading it must log and keep. The warnings leave out the path in
// front and the closing line about the copy, since the test adds both.
struct BadFileCase {
  const char* name;
  /// The file as a whole is unreadable (true), or only some entries are bad.
  bool wholeFile;
  std::string content;
  /// Each line follows "<file>: "; one ending in "..." only has to start with the rest.
  std::vector<std::string> warnings;
  /// What survives: nothing from an unreadable file, the good entries otherwise.
  Entries kept;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BadFileCase.
// Failures then show the case name instead of a dump of the struct.
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

// As deep as fits under the store's size cap: the parser must not recurse itself to death.
std::string DeeplyNestedArray() { return std::string(30000, '[') + std::string(30000, ']'); }

// Positions in the parse errors count from 1. In TruncatedAfterValue the third line has 12
// characters, so the input ends at column 13. A trailing "..." leaves the rest of the parser's
// wording open.
const BadFileCase badFiles[] = {
    {"Garbage", true, "hello, world", {"not valid JSON: parse error at line 1, column 1: syntax error while parsing value - invalid literal..."}, {}},
    {"Empty", true, "", {"not valid JSON: parse error at line 1, column 1: syntax error while parsing value - unexpected end of input..."}, {}},
    {"TruncatedAfterValue", true, "{\n  \"Coin\": 12,\n  \"Level\": 3",
     {"not valid JSON: parse error at line 3, column 13: syntax error while parsing object - unexpected end of input..."}, {}},
    {"TruncatedInsideKey", true, "{\n  \"Coin\": 12,\n  \"Lev",
     {"not valid JSON: parse error at line 3, column 7: syntax error while parsing object key - invalid string: missing closing quote..."}, {}},
    {"TrailingGarbage", true, "{\"Level\": 3} }",
     {"not valid JSON: parse error at line 1, column 14: syntax error while parsing value - unexpected '}'; expected end of input"}, {}},
    {"InvalidUtf8Key", true, "{\"Lev\xff\": 3}",
     {"not valid JSON: parse error at line 1, column 6: syntax error while parsing object key - invalid string: ill-formed UTF-8 byte..."}, {}},
    {"DoubleOverflow", true, "{\"Coin\": 1e400}", {"not valid JSON: number overflow parsing '1e400'"}, {}},
    {"Array", true, "[1, 2, 3]", {"expected an object of integers, found an array"}, {}},
    {"DeepArray", true, DeeplyNestedArray(), {"expected an object of integers, found an array"}, {}},
    {"BareNumber", true, "7", {"expected an object of integers, found a number"}, {}},
    {"BareString", true, "\"Level\"", {"expected an object of integers, found a string"}, {}},
    {"Null", true, "null", {"expected an object of integers, found a null"}, {}},
    {"StringValue", false, "{\"Coin\": \"12\", \"Level\": 3}", {"Coin: expected an integer, found a string"}, {{"Level", 3}}},
    {"FloatValue", false, "{\"Coin\": 4, \"Level\": 2.5}", {"Level: expected an integer, found 2.5"}, {{"Coin", 4}}},
    {"WholeFloatValue", false, "{\"Level\": 2.0}", {"Level: expected an integer, found 2.0"}, {}},
    {"BooleanValue", false, "{\"Haptic\": true, \"Level\": 2}", {"Haptic: expected an integer, found a boolean"},
     {{"Level", 2}}},
    {"NullValue", false, "{\"Haptic\": null}", {"Haptic: expected an integer, found a null"}, {}},
    {"ObjectValue", false, "{\"Level\": {\"n\": 1}}", {"Level: expected an integer, found an object"}, {}},
    {"DeepArrayValue", false, "{\"Level\": " + DeeplyNestedArray() + ", \"Coin\": 1}",
     {"Level: expected an integer, found an array"}, {{"Coin", 1}}},
    {"AboveIntRange", false, "{\"Coin\": 2147483648, \"Level\": 1}",
     {"Coin: 2147483648 is outside the 32-bit integer range"}, {{"Level", 1}}},
    {"BelowIntRange", false, "{\"Coin\": -2147483649}", {"Coin: -2147483649 is outside the 32-bit integer range"}, {}},
    {"BeyondSixtyFourBits", false, "{\"Coin\": 123456789012345678901234567890}",
     {"Coin: 1.2345678901234568e+29 is outside the 32-bit integer range"}, {}},
    // A key cannot break the log into two lines.
    {"KeyWithNewline", false, "{\"Le\\nvel\": \"x\"}", {"Le?vel: expected an integer, found a string"}, {}},
    {"SeveralBadValues", false, "{\"A\": \"x\", \"Coin\": 9, \"Level\": 99999999999}",
     {"A: expected an integer, found a string", "Level: 99999999999 is outside the 32-bit integer range"},
     {{"Coin", 9}}},
};

// Joins the shared fixture, which supplies the file path, the captured log and the file helpers,
// with one table row per test.
class BadSettingsFile : public SettingsStoreTest, public ::testing::WithParamInterface<BadFileCase> {};

// Without the trailing "..." the whole line must match, so unexpected extra text fails the test.
bool LineMatches(const std::string& line, const std::string& expected) {
  if (expected.ends_with("...")) return line.starts_with(expected.substr(0, expected.size() - 3));
  return line == expected;
}

TEST_P(BadSettingsFile, WarnsKeepsACopyAndNeverThrows) {
  const BadFileCase& c = GetParam();
  WriteFile(file, c.content);
  engine::SettingsStore store(file);
  // No case keeps this entry, so it shows that Load replaces what the store held, even when the
  // file is unreadable.
  store.SetInt("Stale", 1);
  EXPECT_NO_THROW(store.Load());
  EXPECT_EQ(store.Entries(), c.kept);

  const std::string prefix = file.string() + ": ";
  const std::string corrupt = file.string() + ".corrupt";
  std::vector<std::string> expected;
  for (const std::string& w : c.warnings) expected.push_back(prefix + w);
  // The line about the copy comes once and last, however many entries were bad: SeveralBadValues
  // expects its two warnings and then this one.
  expected.push_back(prefix + "kept a copy as " + corrupt + (c.wholeFile ? "; reading as empty" : "; dropped the bad entries"));
  // Stops the test on a mismatch, because the loop below indexes the logged lines by the expected
  // count.
  ASSERT_EQ(log.Lines().size(), expected.size()) << ::testing::PrintToString(log.Lines());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(LineMatches(log.Lines()[i], expected[i])) << "got:      " << log.Lines()[i] << "\nexpected: " << expected[i];
  }

  // Loading never changes the file itself; the copy is byte for byte what was judged.
  EXPECT_EQ(ReadFile(file), c.content);
  EXPECT_EQ(ReadFile(corrupt), c.content);
}

// The case name becomes the last part of the test name, so it must be unique in the table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(SettingsStore, BadSettingsFile, ::testing::ValuesIn(badFiles),
                         [](const ::testing::TestParamInfo<BadFileCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A valid file and the entries it must give, with no warnings to list because none may appear.
struct GoodFileCase {
  const char* name;
  std::string content;
  // Sorted by key, not in file order, since the vectors are compared element by element: OneLine
  // has Level first in the file but Coin first here.
  Entries entries;
};

// Files a person may have edited by hand: accepted without a word.
const GoodFileCase goodFiles[] = {
    {"EmptyObject", "{}", {}},
    {"OneLine", "{\"Level\":3,\"Coin\":12}", {{"Coin", 12}, {"Level", 3}}},
    {"SpacesAndNoNewline", "  {\n\t\"Haptic\" :  0 \r\n}  ", {{"Haptic", 0}}},
    {"IntRangeEnds", "{\"Max\": 2147483647, \"Min\": -2147483648}", {{"Max", 2147483647}, {"Min", -2147483647 - 1}}},
    {"DuplicateKeyLastWins", "{\"Level\": 1, \"Level\": 2}", {{"Level", 2}}},
};

class GoodSettingsFile : public SettingsStoreTest, public ::testing::WithParamInterface<GoodFileCase> {};

TEST_P(GoodSettingsFile, LoadsSilently) {
  const GoodFileCase& c = GetParam();
  WriteFile(file, c.content);
  engine::SettingsStore store(file);
  store.Load();
  EXPECT_EQ(store.Entries(), c.entries);
  EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
  // A copy is kept only for damaged files, so a clean load must not leave one.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt"));
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, GoodSettingsFile, ::testing::ValuesIn(goodFiles),
                         [](const ::testing::TestParamInfo<GoodFileCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Each case breaks the save a different way. Permission bits do not stop root, and tests may run
// as root, so the faults come from the shape of the folder instead.
struct SaveFailureCase {
  const char* name;
  /// Relative to the test folder.
  const char* settingsPath;
  /// Prepares the folder; returns what must still be there, unchanged, after the failed save.
  std::string (*arrange)(const std::filesystem::path& folder);
  // Holds "{folder}" where the temporary folder goes, as its path is known only at run time. The
  // settings path in front is added by the test.
  const char* warning;
};

const SaveFailureCase saveFailures[] = {
    {"FolderMissing", "missing/settings.json",
     [](const std::filesystem::path&) { return std::string(); },
     "could not save: cannot create a temporary file in {folder}/missing: No such file or directory"},
    {"FolderIsAFile", "file/settings.json",
     [](const std::filesystem::path& folder) {
       // A regular file stands where the path needs a folder, so nothing can be created beneath
       // it.
       SettingsStoreTest::WriteFile(folder / "file", "not a folder");
       return std::string();
     },
     "could not save: cannot create a temporary file in {folder}/file: Not a directory"},
    {"SettingsPathIsAFolder", "settings.json",
     [](const std::filesystem::path& folder) {
       // A file cannot be renamed over a folder, so the failure comes only after the temporary
       // file was created.
       std::filesystem::create_directory(folder / "settings.json");
       return std::string();
     },
     "could not save: rename failed: Is a directory"},
};

class SaveFailure : public SettingsStoreTest, public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailure, ReturnsFalseWarnsAndKeepsThePreviousFile) {
  const SaveFailureCase& c = GetParam();
  const std::string previous = c.arrange(dir.Path());
  const std::filesystem::path target = dir / c.settingsPath;
  engine::SettingsStore store(target);
  store.SetInt("Level", 9);

  bool saved = true;
  EXPECT_NO_THROW(saved = store.Save());
  EXPECT_FALSE(saved);

  std::string warning = c.warning;
  if (const size_t at = warning.find("{folder}"); at != std::string::npos) {
    warning.replace(at, 8, dir.Path().string());
  }
  EXPECT_EQ(log.Lines(), std::vector<std::string>{target.string() + ": " + warning});
  if (!previous.empty()) {
    EXPECT_EQ(ReadFile(target), previous);
  }
  // A failed save cleans up after itself (a folder in the way is not ours to remove).
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
    if (entry.path().filename().string().starts_with("settings.json.tmp")) ADD_FAILURE() << "left behind: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, SaveFailure, ::testing::ValuesIn(saveFailures),
                         [](const ::testing::TestParamInfo<SaveFailureCase>& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
