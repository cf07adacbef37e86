// Saves a SettingsStore over and over until it is killed; the crash-safety tests SIGKILL it at a
// random moment and then check the file it leaves behind.
//
//   settings_writer <settings file> [--background]
//
// With --background the store's writer thread does each save; a save is reported done once
// Flush() says it is on disk, so the reports mean the same in both modes.
//
// Prints to stdout, one line each, unbuffered:
//   "ready N"    after loading the file (N = the Counter it found),
//   "done N"     after each Save() that returned true (N = the Counter now on disk),
//   "failed N"   when Save() returned false (then exits with status 1),
//   "warning …"  for every warning the store logs (a healthy run prints none).
// Every save writes Counter = N and Filler00..Filler47 = N, so a reader can tell a whole file from
// a mix of two versions, and the file (about 1 KB) is not written in one tiny block.

#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int fillerCount = 48;
// A writer orphaned by a crashed test stops on its own after this many saves.
constexpr int maxSaves = 1'000'000;

void WriteLine(std::string_view line) {
  std::string text(line);
  text += '\n';
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
    if (n <= 0) _exit(2);  // The test stopped listening.
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

std::string FillerKey(int index) {
  char key[16];
  std::snprintf(key, sizeof key, "Filler%02d", index);
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  const bool background = argc == 3 && std::string_view(argv[2]) == "--background";
  if (argc != 2 && !background) {
    std::fprintf(stderr, "usage: settings_writer <settings file> [--background]\n");
    return 64;
  }
  engine::Log::SetConsole(false);
  engine::Log::AddSink([](engine::Log::Level level, std::string_view line) {
    if (level != engine::Log::Level::Debug) WriteLine("warning " + std::string(line));
  });

  engine::SettingsStore store(argv[1]);
  store.SetWriteInBackground(background);
  store.Load();
  int counter = store.GetInt("Counter");
  WriteLine("ready " + std::to_string(counter));

  for (int saves = 0; saves < maxSaves; ++saves) {
    ++counter;
    store.SetInt("Counter", counter);
    for (int i = 0; i < fillerCount; ++i) store.SetInt(FillerKey(i), counter);
    if (!store.Save() || !store.Flush()) {
      WriteLine("failed " + std::to_string(counter));
      return 1;
    }
    WriteLine("done " + std::to_string(counter));
  }
  return 0;
}
