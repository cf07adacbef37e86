#pragma once

#include <string_view>

namespace game {

/// The haptics facility: plays named patterns, behind one global on/off switch
/// that silences every pattern while off (callers do not check it). The game
/// reaches the installed one through Current(); desktop and tests install a
/// RecordingHaptics. Main thread only.
class Haptics {
 public:
  enum class Pattern {
    /// The short confirmation pulse the game plays on a grab and when a dropped body rests.
    Success,
  };

  virtual ~Haptics() = default;

  /// Plays `pattern` once, unless the switch is off: then nothing happens at all.
  void Play(Pattern pattern);
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  /// On until switched off.
  bool IsEnabled() const { return enabled_; }

  /// The installed facility; never null (a built-in recorder until one is installed).
  static Haptics& Current();
  /// Installs `facility` (owned by the caller, which must outlive its use);
  /// null goes back to the built-in recorder.
  static void SetCurrent(Haptics* facility);

  /// "success".
  static std::string_view PatternName(Pattern pattern);

 protected:
  /// The device's own playing; called only while the switch is on.
  virtual void Pulse(Pattern pattern) = 0;
  /// A request the switch silenced; nothing to do on a device.
  virtual void Silenced(Pattern /*pattern*/) {}

 private:
  bool enabled_ = true;
};

}  // namespace game
