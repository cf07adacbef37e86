#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

enum class Key { Escape, Space, Enter, Back, Count };

/// One call that fed the input between frames, as a recording keeps it.
struct InputEvent {
  enum class Type { Press, Move, Release, Key };
  Type type = Type::Move;
  glm::vec2 position{0.0f};
  Key key = Key::Escape;
};

/// The primary pointer (first touch, or the mouse) and a few keys, sampled
/// once at the start of each frame. Positions are window pixels with the
/// origin at the top left, y down. Fed by the SDL shell or a headless script.
class Input {
 public:
  /// Pressed in this frame. While the pointer is captured, all three pointer
  /// reads say no: the game underneath a full-screen overlay sees nothing.
  bool GetPointerDown() const { return down_ && !captured_; }
  /// Held: from the frame of the press up to the frame of the release, which
  /// is not included, except that a press released within its own frame
  /// still counts as held for that one frame.
  bool GetPointer() const { return held_ && !captured_; }
  /// Released in this frame.
  bool GetPointerUp() const { return up_ && !captured_; }
  /// Pressed in this frame, captured or not: for the UI, whose topmost panel
  /// (the overlay itself) decides what a press reaches.
  bool GetPointerDownIgnoringCapture() const { return down_; }
  /// A full-screen overlay (an advert) is up: game code must not see the pointer.
  void SetCaptured(bool captured) { captured_ = captured; }
  bool Captured() const { return captured_; }
  glm::vec2 PointerPosition() const { return position_; }
  bool GetKeyDown(Key key) const { return keysDown_[static_cast<size_t>(key)]; }

  glm::vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(glm::vec2 size) { screenSize_ = size; }

  // Feeding, between frames. A press and a release in the same frame both
  // count: the frame sees the press and the release, and the pointer not held
  // afterwards.
  void BeginFrame();
  void Press(glm::vec2 position);
  void Move(glm::vec2 position) {
    position_ = position;
    if (log_) log_->push_back({InputEvent::Type::Move, position});
  }
  void Release(glm::vec2 position);
  void PressKey(Key key) {
    pendingKeys_[static_cast<size_t>(key)] = true;
    if (log_) log_->push_back({InputEvent::Type::Key, position_, key});
  }

  /// While set, every feeding call above is also appended to `log` as it
  /// comes, so a session can be recorded and fed again in the same order
  /// (a press and a release within one frame, a release and a new press...).
  void RecordInto(std::vector<InputEvent>* log) { log_ = log; }

 private:
  bool down_ = false, held_ = false, up_ = false;
  bool pendingDown_ = false, pendingUp_ = false, physicalHeld_ = false;
  bool captured_ = false;
  glm::vec2 position_{0.0f};
  glm::vec2 screenSize_{1080.0f, 1920.0f};
  std::array<bool, static_cast<size_t>(Key::Count)> keysDown_{};
  std::array<bool, static_cast<size_t>(Key::Count)> pendingKeys_{};
  std::vector<InputEvent>* log_ = nullptr;
};

}  // namespace engine
