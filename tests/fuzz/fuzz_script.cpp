// The headless script parser, on the text the runner reads (comments allowed).
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "game/headless/Script.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const nlohmann::json json = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false, true);
  if (json.is_discarded()) return 0;
  game::Script script;
  std::string error;
  if (!game::Script::Parse(json, script, error)) {
    if (!error.starts_with("script: ")) abort();
    return 0;
  }
  // What a parsed script promises the runner.
  if (!(script.frameTime > 0.0f && script.frameTime <= 1.0f)) abort();
  for (const game::ScriptStep& step : script.steps) {
    if (!std::isfinite(step.seconds) || step.seconds < 0.0f) abort();
    if (step.seconds / script.frameTime > static_cast<float>(game::Script::kMaxFrames)) abort();
    if (step.frames < 0 || step.frames > game::Script::kMaxFrames) abort();
  }
  return 0;
}
