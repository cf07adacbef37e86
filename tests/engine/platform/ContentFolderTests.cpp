#include "engine/platform/ContentFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// Creates the parent folders first, because an ofstream does not create them and would fail
// without a word.
void Touch(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << "{}";
}

TEST(ContentFolder, TakesTheFirstPlaceThatHoldsTheMainScene) {
  TempFolder dir;
  Touch(dir / "second/main.json");
  Touch(dir / "third/main.json");
  std::filesystem::create_directories(dir / "first");  // a folder without it does not count
  std::string error;
  const auto found = engine::ContentFolder::Find({dir / "first", dir / "second", dir / "third"}, "main.json", error);
  ASSERT_TRUE(found.has_value()) << error;
  EXPECT_EQ(*found, dir / "second");
  EXPECT_TRUE(error.empty());
}

TEST(ContentFolder, NamesEveryPlaceLookedWhenNoneHoldsIt) {
  TempFolder dir;
  Touch(dir / "a/other.json");
  std::filesystem::create_directories(dir / "b/main.json");  // a folder by that name is no main scene
  std::string error;
  const auto found = engine::ContentFolder::Find({dir / "a", dir / "b", dir / "c"}, "main.json", error);
  EXPECT_FALSE(found.has_value());
  EXPECT_EQ(error, "no content found: looked for main.json in " + (dir / "a").string() + ", " +
                       (dir / "b").string() + ", " + (dir / "c").string());
}

TEST(ContentFolder, DefaultPlacesStartBesideTheBinaryAndEndInTheInstalledFolder) {
  const auto places = engine::ContentFolder::DefaultPlaces("../share/game", "/opt/game/share/game");
  ASSERT_EQ(places.size(), 3u);
  // On Linux this link names the running test binary, so the expected paths hold wherever the
  // build folder is.
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe").parent_path();
  EXPECT_EQ(places[0], (self / "content").lexically_normal());
  EXPECT_EQ(places[1], (self / "../share/game").lexically_normal());
  EXPECT_EQ(places[2], std::filesystem::path("/opt/game/share/game"));
  // The same folder reached two ways is looked at once.
  const auto same = engine::ContentFolder::DefaultPlaces("content", (self / "content").string());
  EXPECT_EQ(same.size(), 1u);
}

}  // namespace
