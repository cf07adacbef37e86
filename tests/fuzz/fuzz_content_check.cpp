// The content checker over a content folder whose one level (and catalogue
// entry) is the fuzzer's bytes, beside two small shipped templates it may
// nest (the big ones are the template target's: checking them on every input
// would leave no time for the input itself).
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "game/tools/ContentCheck.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  namespace fs = std::filesystem;
  static const fs::path content = [] {
    const fs::path root = fuzz::Scratch() / "content";
    fs::create_directories(root / "levels");
    fs::create_directories(root / "templates");
    for (const char* name : {"templates/bubble_bar.json", "templates/tutorial_hand.json"}) {
      fs::copy(fs::path(RAGNAP_SOURCE_DIR "/content") / name, root / name);
    }
    std::ofstream(root / "catalogue.json") << R"({ "sets": [ { "setName": "Fuzz", "Levels": [ { "levelPrefab": "levels/fuzz.json" } ] } ] })";
    return root;
  }();
  fuzz::Write(content / "levels/fuzz.json", data, size);
  std::ostringstream out;
  const int code = game::CheckContent(content, out);
  if (code != 0 && code != 1) abort();
  return 0;
}
