#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "game/GameRuntime.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

/// Every component class the sources declare (RAGNAP_COMPONENT in a header
/// under `root`), with the header that declares it, read from the tree itself
/// so that a new component is covered the moment it is written.
std::map<std::string, std::string> DeclaredComponents(const fs::path& root) {
  // A use of the macro opens its line; its own definition does not count.
  static const std::regex kDeclaration(R"(^\s*RAGNAP_COMPONENT\((\w+)\))");
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
      if (std::regex_search(line, match, kDeclaration)) {
        found[match[1].str()] = fs::relative(entry.path(), RAGNAP_SOURCE_DIR).string();
      }
    }
  }
  return found;
}

TEST(ComponentRegistration, EveryDeclaredComponentIsKnownToContentByName) {
  RegisterEverything();
  const auto& registry = engine::TypeRegistry::Global();
  for (const char* tree : {"engine", "game"}) {
    const auto declared = DeclaredComponents(fs::path(RAGNAP_SOURCE_DIR) / tree);
    ASSERT_FALSE(declared.empty()) << tree;
    for (const auto& [name, header] : declared) {
      EXPECT_TRUE(registry.Has(name)) << name << " (" << header << ") is never registered";
    }
  }
}

TEST(ComponentRegistration, EveryPropFamilyDeclaresComponentsTheScanFinds) {
  // Guards the scan above: a family folder whose components it missed would
  // make that test pass without looking at them.
  const fs::path props = fs::path(RAGNAP_SOURCE_DIR) / "game/props";
  int families = 0;
  for (const auto& family : fs::directory_iterator(props)) {
    if (!family.is_directory()) continue;
    ++families;
    EXPECT_FALSE(DeclaredComponents(family.path()).empty()) << family.path().filename();
  }
  EXPECT_GT(families, 1);
}

}  // namespace
}  // namespace game::testing
