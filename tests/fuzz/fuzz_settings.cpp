// The settings file reader: whatever the file holds, loading never throws,
// and what it keeps saves and loads back unchanged and silently.
#include <cstddef>
#include <cstdint>

#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static const std::filesystem::path file = fuzz::Scratch() / "settings.json";
  fuzz::Write(file, data, size);
  engine::SettingsStore store(file);
  store.SetKnownKeys({"Coin", "Haptic", "Level"});
  store.Load();
  const auto kept = store.Entries();
  for (const auto& [key, value] : kept) {
    if (key != "Coin" && key != "Haptic" && key != "Level") abort();
  }
  if (!store.Save()) abort();
  engine::SettingsStore again(file);
  again.SetKnownKeys({"Coin", "Haptic", "Level"});
  engine::LogCapture log;
  again.Load();
  if (again.Entries() != kept || !log.Lines().empty()) abort();
  return 0;
}
