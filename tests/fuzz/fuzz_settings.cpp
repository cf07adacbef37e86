// The settings file reader: whatever the file holds, loading never throws,
// and what it keeps saves and loads back unchanged and silently.
//
// An input starting with 0xFF stands for a file past the store's size cap
// (libFuzzer's inputs stay below it): the rest is repeated until the file is
// larger than SettingsStore::kMaxFileBytes. Such a file must read as empty
// without being parsed and be kept, byte for byte, as "settings.json.corrupt".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::string Oversized(const uint8_t* data, size_t size) {
  std::string unit(reinterpret_cast<const char*>(data), size);
  if (unit.empty()) unit = "[";
  std::string text;
  while (text.size() <= engine::SettingsStore::kMaxFileBytes) text += unit;
  return text;
}

std::string ReadBack(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static const std::filesystem::path file = fuzz::Scratch() / "settings.json";
  const bool oversized = size > 0 && data[0] == 0xFF;
  std::string big;
  if (oversized) {
    big = Oversized(data + 1, size - 1);
    fuzz::Write(file, reinterpret_cast<const uint8_t*>(big.data()), big.size());
  } else {
    fuzz::Write(file, data, size);
  }
  std::vector<std::pair<std::string, int>> kept;
  {
    // One store at a time: a second one on the same file would be a second instance, locked out.
    engine::SettingsStore store(file);
    store.SetKnownKeys({"Coin", "Haptic", "Level"});
    store.Load();
    if (store.KeepsFileAsItIs() || store.LockedOut()) abort();
    kept = store.Entries();
    for (const auto& [key, value] : kept) {
      if (key != "Coin" && key != "Haptic" && key != "Level") abort();
    }
    if (oversized && (!kept.empty() || ReadBack(fuzz::Scratch() / "settings.json.corrupt") != big)) abort();
    if (!store.Save()) abort();
  }
  engine::SettingsStore again(file);
  again.SetKnownKeys({"Coin", "Haptic", "Level"});
  engine::LogCapture log;
  again.Load();
  if (again.Entries() != kept || !log.Lines().empty()) abort();
  return 0;
}
