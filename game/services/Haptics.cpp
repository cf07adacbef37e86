/*
 * Gates every pattern on the switch and holds the installed facility. Play routes each request to
 * exactly one hook, Pulse or Silenced, so a subclass can count both without testing the switch.
 */
#include "game/services/Haptics.h"

#include "game/services/RecordingHaptics.h"

namespace game {

namespace {

Haptics* installed = nullptr;

RecordingHaptics& BuiltIn() {
  static RecordingHaptics recorder;
  return recorder;
}

}  // namespace

void Haptics::Play(Pattern pattern) {
  if (enabled_) {
    Pulse(pattern);
  } else {
    Silenced(pattern);
  }
}

Haptics& Haptics::Current() { return installed ? *installed : BuiltIn(); }

void Haptics::SetCurrent(Haptics* facility) { installed = facility; }

std::string_view Haptics::PatternName(Pattern pattern) {
  switch (pattern) {
    case Pattern::Success: return "success";
  }
  return "unknown";
}

}  // namespace game
