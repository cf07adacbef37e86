#pragma once

#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "game/services/AdvertFill.h"

namespace game {

/// Where a pointer step aims: a point in reference pixels (1080 x 1920, origin
/// top left), where an object is seen from the main camera, or where a world
/// point is seen.
struct PointerTarget {
  enum class Kind { Screen, Object, World };
  Kind kind = Kind::Screen;
  glm::vec2 screen{0.0f};
  std::string object;
  glm::vec3 world{0.0f};
};

struct ScriptStep {
  enum class Kind { Wait, Frames, Tap, Press, MoveTo, Release, Click, WaitFor, Dump, Look, Key, Screenshot, Frame, Expect };
  Kind kind = Kind::Wait;
  float seconds = 0.0f;  // wait; moveTo "over"; waitFor "timeout"
  int frames = 0;
  PointerTarget target;  // tap, press, moveTo
  std::string text;      // click path, waitFor condition, dump or look path, key name, screenshot file
  /// frame (a recorded one: its own frame time in `seconds`): what fed the
  /// input before it, in window pixels, and the window size when it changed.
  std::vector<engine::InputEvent> input;
  std::optional<glm::vec2> screen;
  /// expect: what must hold now ("object" with "active", "alpha", "below", "above";
  /// "holding"; "sounds", names heard so far in that order, and
  /// "soundCount", how many were heard); the run fails with a message naming
  /// the first that does not.
  nlohmann::json expect;
};

/// A headless play script (see the README for the format).
struct Script {
  /// The most frames one step may run ("frames", or a wait, move or timeout
  /// at the script's frame time): about 46 hours at 60 frames per second.
  static constexpr int kMaxFrames = 10000000;

  float frameTime = 1.0f / 60.0f;
  std::map<std::string, int> settings;
  /// A catalogue template ("levels/pillow.json"): the run starts at the first
  /// level index that plays it, so a script survives a reordered catalogue.
  std::string level;
  nlohmann::json remoteConfig = nlohmann::json::object();
  std::optional<nlohmann::json> adverts;
  /// The window size pointer positions are in (a recorded session); unset:
  /// the reference resolution.
  std::optional<glm::vec2> screen;
  /// A recorded session's final state (the trace's "final" line without its
  /// frame and kind): a replay that ends otherwise fails.
  std::optional<nlohmann::json> expectFinal;
  std::vector<ScriptStep> steps;

  /// Parses a script; false with `error` = "script: step N: reason" (or
  /// "script: field: reason") on any fault.
  [[nodiscard]] static bool Parse(const nlohmann::json& json, Script& out, std::string& error);
};

}  // namespace game
