#pragma once

#include <string_view>
#include <utility>

namespace engine {

/// A loop of the installed Audio held by its owner: it plays from Start
/// until Stop or until the handle goes (its behaviour or routine destroyed,
/// a level replaced), so a ring cannot outlive what rings.
class SoundLoop {
 public:
  SoundLoop() = default;
  ~SoundLoop() { Stop(); }
  SoundLoop(SoundLoop&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  SoundLoop& operator=(SoundLoop&& other) noexcept {
    if (this != &other) {
      Stop();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  SoundLoop(const SoundLoop&) = delete;
  SoundLoop& operator=(const SoundLoop&) = delete;

  /// Starts `name` (stopping what this handle played before).
  void Start(std::string_view name, float volume = 1.0f);
  void Stop();
  /// Started and not stopped (heard or silenced by the switches).
  bool IsRunning() const;

 private:
  int id_ = 0;
};

}  // namespace engine
