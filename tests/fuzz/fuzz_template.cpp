// A template instantiated from arbitrary JSON bytes, against the shipped
// content (so nested templates such as templates/sleeper.json and their
// overrides are reached), built the way `check` builds one: a scratch scene
// that is never woken.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/scene/Scene.h"
#include "game/GameRuntime.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  game::RegisterEverything();
  static engine::Assets assets(RAGNAP_SOURCE_DIR "/content");
  static const bool marked = [] {
    assets.MarkWholeScene("main.json");
    return true;
  }();
  (void)marked;

  engine::TemplateAsset asset;
  asset.path = "levels/fuzz.json";
  asset.root = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false, true);
  if (asset.root.is_discarded() || !asset.root.is_object()) return 0;

  engine::Scene scene;
  scene.SetAssets(&assets);
  scene.BeginBuild();
  engine::BuildReport report;
  engine::Instantiate(scene, assets, asset, nullptr, &report);
  for (const std::string& e : report.errors) {
    // Every message names the file it is about.
    if (e.empty() || e.find(": ") == std::string::npos) abort();
  }
  scene.Clear();
  return 0;
}
