#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

Audio* installed = nullptr;

// Loop ids are unique across every Audio, so a loop handle outliving the
// facility it started on (a runtime replaced under it) never stops another's.
int nextLoopId = 1;

}  // namespace

Audio::Audio() = default;

Audio::Audio(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

Audio::~Audio() {
  if (installed == this) installed = nullptr;
  if (device_) device_->StopAll();
}

Audio& Audio::Current() {
  static Audio builtIn;
  return installed ? *installed : builtIn;
}

void Audio::SetCurrent(Audio* audio) { installed = audio; }

void Audio::Play(std::string_view name, float volume) {
  if (!IsAudible()) {
    ++silenced_;
    return;
  }
  if (!Ready(name)) return;
  Heard(name, volume, false);
  if (device_) device_->Play(name, volume, false);
}

int Audio::StartLoop(std::string_view name, float volume) {
  const int id = nextLoopId++;
  loops_[id] = Loop{std::string(name), volume};
  if (!IsAudible()) ++silenced_;
  Apply();
  return id;
}

void Audio::StopLoop(int id) {
  const auto it = loops_.find(id);
  if (it == loops_.end()) return;
  if (device_) device_->Stop(it->second.channel);
  loops_.erase(it);
}

std::vector<std::string> Audio::Loops() const {
  std::vector<std::string> names;
  for (const auto& [id, loop] : loops_) names.push_back(loop.name);
  return names;
}

void Audio::StopAll() {
  loops_.clear();
  if (device_) device_->StopAll();
}

void Audio::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Apply();
}

void Audio::SetSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  Apply();
}

void Audio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (device_) device_->Pause(paused);
}

int Audio::AddSink(Sink sink) {
  sinks_.emplace_back(nextSink_, std::move(sink));
  return nextSink_++;
}

void Audio::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

void Audio::Reset() {
  StopAll();
  sinks_.clear();
  played_ = 0;
  silenced_ = 0;
  enabled_ = true;
  suspended_ = false;
}

void Audio::Heard(std::string_view name, float volume, bool loop) {
  ++played_;
  const SoundPlay play{std::string(name), std::clamp(volume, 0.0f, 1.0f), loop};
  // A sink may add or remove sinks; the change applies from the next sound.
  const auto snapshot = sinks_;
  for (const auto& [id, sink] : snapshot) sink(play);
}

void Audio::Apply() {
  if (!IsAudible()) {
    if (device_) device_->StopAll();
    for (auto& [id, loop] : loops_) loop.channel = -1;
    return;
  }
  for (auto& [id, loop] : loops_) {
    if (device_ && loop.channel >= 0) continue;
    if (!device_ && loop.heard) continue;
    if (!Ready(loop.name)) continue;
    if (!loop.heard) {
      loop.heard = true;
      Heard(loop.name, loop.volume, true);
    }
    // Heard() may have stopped it through a sink.
    const auto still = loops_.find(id);
    if (still == loops_.end()) break;
    if (device_) loop.channel = device_->Play(loop.name, loop.volume, true);
  }
}

bool Audio::Ready(std::string_view name) {
  // The common case first, with no allocation: a thump in the middle of a
  // drag must not reach the heap.
  if (device_ ? device_->Has(name) : checked_.count(name) != 0) return true;
  if (missing_.count(name)) return false;
  const std::filesystem::path path = content_ / "sounds" / (std::string(name) + ".wav");
  std::string error;
  bool ok = true;
  if (device_) {
    std::vector<uint8_t> bytes;
    ok = FileSystem::ReadBytes(path, bytes, error, FileSystem::kContentFileBytes) && device_->Load(name, bytes, error);
    if (!ok && error.empty()) error = path.string() + ": not a sound";
  } else {
    // Nothing is decoded without a device, but a sound the content lacks is
    // still said: the same run with a speaker would be silent there.
    ok = FileSystem::CanRead(path);
    if (ok) checked_.emplace(name);
    else error = path.string() + ": cannot be read";
  }
  if (!ok) {
    missing_.emplace(name);
    Log::Warning("Sound \"" + std::string(name) + "\" is not played: " + error);
  }
  return ok;
}

}  // namespace engine
