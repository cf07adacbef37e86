/*
 * Holds one loop id, 0 meaning none, and passes starts and stops to the current Audio, whose ids
 * begin at 1.
 */
#include "engine/audio/SoundLoop.h"

#include "engine/audio/Audio.h"

namespace engine {

void SoundLoop::Start(std::string_view name, float volume) {
  Stop();
  id_ = Audio::Current().StartLoop(name, volume);
}

void SoundLoop::Stop() {
  if (id_ == 0) return;
  Audio::Current().StopLoop(id_);
  id_ = 0;
}

bool SoundLoop::IsRunning() const { return id_ != 0 && Audio::Current().IsLooping(id_); }

}  // namespace engine
