// The remote configuration file, then every read the game makes of it.
#include <cstddef>
#include <cstdint>

#include "game/core/GameManager.h"
#include "game/services/RemoteConfig.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static const std::filesystem::path file = fuzz::Scratch() / "remote_config.json";
  fuzz::Write(file, data, size);
  game::RemoteConfig config;
  const bool loaded = config.LoadFile(file);
  if (!loaded && !config.Values().empty()) abort();
  for (const char* key : {"interstitial_freq_seconds", "interstitial_start_level", "skip_shake_seconds"}) {
    const int value = config.GetInt(key, 30);
    // GetInt is ParseInt of the text, or the default.
    const auto parsed = game::RemoteConfig::ParseInt(config.Get(key, "30"));
    if (value != parsed.value_or(30)) abort();
  }
  std::vector<int> order;
  game::GameManager::InitLevelList(config.Get("level_index_value", "0,1,2"), order);
  return 0;
}
