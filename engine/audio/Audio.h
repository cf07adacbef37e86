#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundPlay.h"

namespace engine {

/// The game's sound: one-shot effects and loops by content name ("grab" is
/// `<content>/sounds/grab.wav`, read through the FileSystem), behind two
/// switches that silence everything at once: the player's choice (Enabled)
/// and the full-screen advert's (Suspended). Callers never check them.
///
/// Every sound that begins to be heard is handed to the sinks, device or
/// not, so headless runs and tests see what a player would hear; with no
/// device nothing is played and nothing fails. The game reaches the
/// installed one through Current(). Main thread only.
class Audio {
 public:
  using Sink = std::function<void(const SoundPlay&)>;

  /// Records only (no device).
  Audio();
  /// Plays on `device` too (null: records only).
  explicit Audio(std::unique_ptr<AudioDevice> device);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  /// Where "sounds/<name>.wav" are looked up.
  void SetContentFolder(std::filesystem::path folder) { content_ = std::move(folder); }

  /// One play of `name` at `volume` (0..1), unless silenced.
  void Play(std::string_view name, float volume = 1.0f);
  /// Finds (and with a device loads) `name` now, unheard, so that its first
  /// play later (a thump in the middle of a drag) takes nothing from the heap.
  /// False, said once, when the content has no such sound.
  bool Preload(std::string_view name) { return Ready(name); }
  /// Starts `name` playing over and over until StopLoop; silent while the
  /// switches are off, heard again when they come back on. Returns its id (> 0).
  int StartLoop(std::string_view name, float volume = 1.0f);
  /// Stopping an unknown or stopped id does nothing.
  void StopLoop(int id);
  bool IsLooping(int id) const { return loops_.count(id) != 0; }
  /// The names of the loops started and not stopped, heard or not.
  std::vector<std::string> Loops() const;
  /// Stops every loop and every playing sound.
  void StopAll();

  /// The player's switch; on until switched off.
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return enabled_; }
  /// Set while something else has the screen and the speaker (an advert).
  void SetSuspended(bool suspended);
  /// The app is in the background: the device holds every sound where it
  /// is, to go on from there when the app comes back (SdlApp's pause).
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }
  bool IsSuspended() const { return suspended_; }
  bool IsAudible() const { return enabled_ && !suspended_; }

  bool HasDevice() const { return device_ != nullptr; }
  /// Sounds that began to be heard (one-shots and loops).
  int PlayedCount() const { return played_; }
  /// One-shots and loop starts the switches silenced.
  int SilencedCount() const { return silenced_; }

  /// Returns an id for RemoveSink; sinks are called in the order added.
  int AddSink(Sink sink);
  void RemoveSink(int id);
  /// No loops, no sinks, zero counts, both switches back on.
  void Reset();

  /// The installed facility; never null (a built-in recorder until one is installed).
  static Audio& Current();
  /// Installs `audio` (owned by the caller, which must outlive its use);
  /// null goes back to the built-in recorder.
  static void SetCurrent(Audio* audio);

 private:
  struct Loop {
    std::string name;
    float volume = 1.0f;
    int channel = -1;
    bool heard = false;
  };

  void Heard(std::string_view name, float volume, bool loop);
  /// Starts the loops the switches allow, halts everything they do not.
  void Apply();
  /// The device's clip for `name`, loaded on first use; false (said once
  /// per name) when the content has no such sound.
  bool Ready(std::string_view name);

  std::unique_ptr<AudioDevice> device_;
  std::filesystem::path content_;
  bool enabled_ = true;
  bool suspended_ = false;
  bool paused_ = false;
  int played_ = 0;
  int silenced_ = 0;
  std::map<int, Loop> loops_;
  std::vector<std::pair<int, Sink>> sinks_;
  int nextSink_ = 1;
  std::set<std::string, std::less<>> missing_;
  std::set<std::string, std::less<>> checked_;
};

}  // namespace engine
