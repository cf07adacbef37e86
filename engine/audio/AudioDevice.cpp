#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// Enough for the music, a ringing prop and a burst of thumps at once.
constexpr int kChannels = 16;

}  // namespace

struct AudioDevice::Native {
  std::map<std::string, Mix_Chunk*, std::less<>> clips;
};

AudioDevice::AudioDevice() : native_(std::make_unique<Native>()) {}

AudioDevice::~AudioDevice() {
  // Halting comes first so that no channel is still reading a chunk when it is freed.
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : native_->clips) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioDevice> AudioDevice::Open() {
  static bool said = false;
  auto none = [](const std::string& why) -> std::unique_ptr<AudioDevice> {
    if (!said) engine::Log::Debug("Sound: no audio device (" + why + "); playing nothing");
    said = true;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return none(SDL_GetError());
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // Copied before the subsystem shuts down, which could replace the error text.
    const std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return none(why);
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<AudioDevice>(new AudioDevice());
}

bool AudioDevice::Load(std::string_view name, const std::vector<uint8_t>& wav, std::string& error) {
  SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  // The 1 makes the mixer close the stream, even when decoding fails.
  Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
  if (!chunk) {
    error = Mix_GetError();
    return false;
  }
  auto [it, added] = native_->clips.try_emplace(std::string(name), chunk);
  // try_emplace leaves an existing entry as it was, so loading a name again frees the old chunk
  // and puts the new one in its place.
  if (!added) {
    Mix_FreeChunk(it->second);
    it->second = chunk;
  }
  return true;
}

bool AudioDevice::Has(std::string_view name) const { return native_->clips.find(name) != native_->clips.end(); }

int AudioDevice::Play(std::string_view name, float volume, bool loop) {
  const auto it = native_->clips.find(name);
  if (it == native_->clips.end()) return -1;
  // The last argument counts repeats: 0 plays the clip once, -1 repeats it until halted.
  const int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
  // A channel keeps its volume from the clip before, so it is set on each play; 0.5 becomes 64 of
  // 128.
  if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  return channel;
}

void AudioDevice::Stop(int channel) {
  // To the mixer -1 means every channel, so without this test stopping a sound that never started
  // would silence all the others.
  if (channel >= 0) Mix_HaltChannel(channel);
}

void AudioDevice::StopAll() { Mix_HaltChannel(-1); }

bool AudioDevice::IsPlaying(int channel) const { return channel >= 0 && Mix_Playing(channel) != 0; }

void AudioDevice::Pause(bool paused) {
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

bool AudioDevice::IsPaused(int channel) const { return channel >= 0 && Mix_Paused(channel) != 0; }

}  // namespace engine
