#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The machine's sound output through SDL2_mixer: decoded clips by name and
/// the mixer's channels. Nothing here knows about the game's switches; Audio
/// decides what is played.
class AudioDevice {
 public:
  /// The default output, opened for 44.1 kHz stereo; null when none opens
  /// (a headless machine, a desktop without sound), said once per process
  /// in the log, which is not an error: the game then plays nothing.
  static std::unique_ptr<AudioDevice> Open();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Decodes a WAV file's bytes (read through the FileSystem, so an APK
  /// asset works the same) under `name`; false with `error` when they are
  /// not a sound the mixer can read.
  [[nodiscard]] bool Load(std::string_view name, const std::vector<uint8_t>& wav, std::string& error);
  bool Has(std::string_view name) const;
  /// Starts a loaded clip on a free channel at `volume` (0..1), over and
  /// over when `loop`; the channel, or -1 when the clip is unknown or every
  /// channel is busy.
  int Play(std::string_view name, float volume, bool loop);
  void Stop(int channel);
  /// Every channel, at once.
  void StopAll();
  bool IsPlaying(int channel) const;
  /// Holds every channel where it is (the app went to the background) or
  /// lets them all go on; a paused channel still counts as playing.
  void Pause(bool paused);
  bool IsPaused(int channel) const;

  struct Native;

 private:
  AudioDevice();
  std::unique_ptr<Native> native_;
};

}  // namespace engine
