/*
 * Holds the process-wide attribution pointer, falling back to a recorder built on first use, so
 * Current can return a reference without a null check.
 */
#include "game/services/Attribution.h"

#include "game/services/RecordingAttribution.h"

namespace game {

namespace {

Attribution* installed = nullptr;

RecordingAttribution& BuiltIn() {
  static RecordingAttribution recorder;
  return recorder;
}

}  // namespace

Attribution& Attribution::Current() { return installed ? *installed : BuiltIn(); }

void Attribution::SetCurrent(Attribution* facility) { installed = facility; }

}  // namespace game
