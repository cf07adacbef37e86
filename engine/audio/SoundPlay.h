#pragma once

#include <string>

namespace engine {

/// One sound the player hears begin: a one-shot, or a loop the moment it
/// first becomes audible. What the recording sinks (the headless trace,
/// tests) are handed.
struct SoundPlay {
  /// The content name: "grab" is content/sounds/grab.wav.
  std::string name;
  /// 0..1, as asked for.
  float volume = 1.0f;
  bool loop = false;
};

}  // namespace engine
