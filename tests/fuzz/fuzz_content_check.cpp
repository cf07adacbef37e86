// The content checker over a content folder whose one level (and catalogue
// entry) is the fuzzer's bytes, beside two small shipped templates it may
// nest (the big ones are the template target's). The two sit in shared/, a
// folder no check claims: the checker then builds them only where the level
// nests them, instead of checking the same two files again on every input,
// which cost twice what a typical input does.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/content/ContentChecker.h"
#include "game/GameRuntime.h"
#include "game/tools/ContentCheck.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  namespace fs = std::filesystem;
  static const fs::path content = [] {
    const fs::path root = fuzz::Scratch() / "content";
    fs::create_directories(root / "levels");
    fs::create_directories(root / "shared");
    for (const char* name : {"bubble_bar.json", "tutorial_hand.json"}) {
      fs::copy(fs::path(RAGNAP_SOURCE_DIR "/content/templates") / name, root / "shared" / name);
    }
    std::ofstream(root / "catalogue.json") << R"({ "sets": [ { "setName": "Fuzz", "Levels": [ { "levelPrefab": "levels/fuzz.json" } ] } ] })";
    return root;
  }();
  fuzz::Write(content / "levels/fuzz.json", data, size);
  // What `ragnap check` runs (game::CheckContent only prints the result), so
  // a check that threw is seen as such, not guessed from the text: the input
  // can spell "check failed" too.
  game::RegisterEverything();
  engine::ContentChecker checker;
  game::AddGameContentKinds(checker);
  const engine::ContentChecker::Result result = checker.Run(content);
  // The checker reports a check that throws and goes on, but the throw is a
  // fault all the same: the game's own loads and builds have no such net.
  if (result.checksThrown != 0) {
    for (const std::string& e : result.errors) fprintf(stderr, "%s\n", e.c_str());
    for (const std::string& w : result.warnings) fprintf(stderr, "warning: %s\n", w.c_str());
    abort();
  }
  return 0;
}
