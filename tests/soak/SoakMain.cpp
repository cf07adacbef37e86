// ragnap_soak SEED FRAMES [--content DIR] [--data-dir DIR] [--session-frames N]
// [--off-screen 1]: the monkey player
// (game/headless/Monkey.h) over every catalogue level, with the process's
// heap allocations counted per frame. Prints the figures and exits 1 when an
// invariant broke (a crash ends the process by itself).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include <stdlib.h>

#include "engine/platform/Log.h"
#include "game/headless/Monkey.h"

namespace {
std::atomic<long> allocations{0};
}

// Every heap allocation of the process goes through these.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The no-throw forms too: the library frees what they return with the plain
// delete above (std::stable_sort's buffer does), so they must come from
// malloc as well; left to a sanitizer's own new, that pairing is reported as
// a mismatch and aborts the soak.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ragnap_soak SEED FRAMES [--content DIR] [--data-dir DIR]\n");
    return 2;
  }
  game::Monkey::Options options;
  options.seed = std::strtoull(argv[1], nullptr, 10);
  options.frames = std::strtol(argv[2], nullptr, 10);
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  std::string dataDir;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--content") options.contentDir = argv[i + 1];
    else if (flag == "--data-dir") dataDir = argv[i + 1];
    else if (flag == "--session-frames") options.framesPerSession = std::atoi(argv[i + 1]);
    else if (flag == "--off-screen") options.offScreenDrags = std::string(argv[i + 1]) == "1";
  }
  std::filesystem::path temp;
  if (dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ragnap-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 2;
    temp = pattern;
    dataDir = pattern;
  }
  options.dataDir = dataDir;
  options.allocations = [] { return allocations.load(std::memory_order_relaxed); };
  engine::Log::SetConsole(false);

  game::Monkey::Report report;
  std::string error;
  const bool ran = game::Monkey::Run(options, report, error);
  if (!temp.empty()) std::filesystem::remove_all(temp);
  if (!ran) {
    std::fprintf(stderr, "soak: %s\n", error.c_str());
    return 2;
  }
  std::printf("soak: seed %llu, %ld frames, %d sessions, %d outcomes, %d taps, %d drags, %d clicks\n",
              static_cast<unsigned long long>(options.seed), report.frames, report.sessions, report.outcomes,
              report.taps, report.drags, report.clicks);
  for (const auto& [level, count] : report.levelsPlayed) std::printf("soak: level %s prepared %d times\n", level.c_str(), count);
  std::printf("soak: heap allocations per frame: max %ld, mean %.1f\n", report.maxAllocations, report.meanAllocations);
  std::printf("soak: RSS %ld kB at start, %ld kB at end\n", report.rssStartKb, report.rssEndKb);
  std::printf("soak: %ld invariant breaks\n", report.Breaks());
  for (const auto& [kind, count] : report.breaks) std::printf("soak:   %s: %ld\n", kind.c_str(), count);
  for (const auto& [where, count] : report.breaksByLevel) std::printf("soak:     %s: %ld\n", where.c_str(), count);
  for (const std::string& line : report.firstBreaks) std::printf("soak:   %s\n", line.c_str());
  return report.Breaks() == 0 ? 0 : 1;
}
