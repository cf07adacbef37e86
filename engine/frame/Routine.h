#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Behaviour;
class Scheduler;

/// A frame routine: a C++20 coroutine owned by the behaviour that started it.
///
///   Routine Blink() { for (;;) { Toggle(); co_await WaitSeconds{0.5f}; } }
///   StartRoutine(Blink());
///
/// Starting runs its first pass at once, up to its first co_await. It can then
/// wait for the next frame (after Update), the end of the frame (after render),
/// seconds of game time, or the next fixed step (after its physics events).
/// A `Routine` not handed to StartRoutine is destroyed unrun.
class Routine {
 public:
  enum class Wait : uint8_t { None, NextFrame, EndOfFrame, Seconds, FixedStep };

  struct promise_type {
    Behaviour* host = nullptr;
    Scheduler* scheduler = nullptr;
    Wait wait = Wait::None;
    /// Game time at which a Seconds wait is due.
    double wakeTime = 0.0;
    /// Frame in which the wait began: a next-frame wait never resumes in it.
    int64_t waitFrame = 0;
    bool stopped = false;
    bool running = false;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Game code does not throw; an escaping exception is our own bug.
    void unhandled_exception() noexcept { std::terminate(); }

    // Frames come from a recycling pool: props start routines on touches and
    // outcomes in the middle of play, and a fresh heap block each time would
    // show up in the frame loop.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  /// Gives up ownership; the scheduler takes it.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

namespace detail {
/// Queues the suspended routine with its scheduler.
void Suspend(Routine::Handle handle, Routine::Wait wait, double seconds);
}  // namespace detail

/// Resume in the next frame, after Update (never in the frame the wait began).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Suspend(h, Routine::Wait::NextFrame, 0.0); }
  void await_resume() const noexcept {}
};

/// Resume after this frame's render (or the next one's, if already past it).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Suspend(h, Routine::Wait::EndOfFrame, 0.0); }
  void await_resume() const noexcept {}
};

/// Resume in the first later frame whose game time has reached now + seconds
/// (to within a microsecond, so 0.1 s at 0.02 s frames is exactly 5 frames).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Suspend(h, Routine::Wait::Seconds, seconds); }
  void await_resume() const noexcept {}
};

/// Resume after the next physics step and its trigger and contact callbacks.
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Suspend(h, Routine::Wait::FixedStep, 0.0); }
  void await_resume() const noexcept {}
};

}  // namespace engine
