#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game {

/// A seeded random player for long soaks: it taps, drags bodies about and
/// presses whatever button is on screen (restart, skip, next, retry, the
/// haptics switch; never Escape), and now and then quits and restarts the
/// game on the next catalogue level, so every level is played. After every
/// frame it checks what must always hold; each break is counted by kind and
/// the first few are kept with their frame.
class Monkey {
 public:
  struct Options {
    std::filesystem::path contentDir;
    /// Where the game keeps its settings across the monkey's restarts.
    std::filesystem::path dataDir;
    uint64_t seed = 1;
    long frames = 10000;
    /// Frames between restarts of the game (each on the next catalogue level).
    int framesPerSession = 3600;
    float frameTime = 1.0f / 60.0f;
    /// Drags that end far outside the screen (a desktop mouse held down and
    /// carried out of the window). The drag controller holds their target
    /// on the screen's edge and over the room; still off by default, since
    /// on the phone level such pulls still take a hand through the floor.
    bool offScreenDrags = false;
    /// Heap allocations made so far by the process; null: not checked.
    std::function<long()> allocations;
    /// Most heap allocations one frame may make (level preparations included).
    long maxAllocationsPerFrame = 200000;
  };

  struct Report {
    long frames = 0;
    int sessions = 0;
    /// Level preparations seen, by catalogue template.
    std::map<std::string, int> levelsPlayed;
    int outcomes = 0, taps = 0, drags = 0, clicks = 0;
    /// Breaks by kind ("below floor", "far away", "nan", "joint gap", "allocations", "outcomes",
    /// "settings").
    std::map<std::string, long> breaks;
    /// The same breaks by kind and level: "below floor in levels/boat.json".
    std::map<std::string, long> breaksByLevel;
    std::vector<std::string> firstBreaks;
    long maxAllocations = 0;
    double meanAllocations = 0.0;
    long rssStartKb = 0, rssEndKb = 0;
    long Breaks() const;
  };

  /// Plays; false with `error` set when the game could not start at all.
  [[nodiscard]] static bool Run(const Options& options, Report& report, std::string& error);
};

}  // namespace game
