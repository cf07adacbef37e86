#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/frame/Routine.h"
#include "engine/frame/Time.h"

namespace engine {

class Behaviour;

/// Runs frame routines and delayed calls for one scene. The frame loop calls
/// the Run* methods at their places in the frame (see FrameLoop.h).
///
/// A stopped routine is never resumed again; if it is the one running, its
/// current pass finishes first. Frames of stopped routines are freed at the
/// next safe point, so a batch being resumed never touches a freed frame.
class Scheduler {
 public:
  explicit Scheduler(const Time& time);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Hands `routine` to `host` and runs its first pass now.
  void Start(Behaviour& host, Routine routine);
  void StopAll(Behaviour& host);
  /// Called from inside a co_await.
  void Queue(Routine::Handle handle, Routine::Wait wait, double seconds);

  /// `method` runs once, in the first frame after `seconds` of game time have
  /// passed (to within a microsecond; never in the frame it was asked for).
  /// Calls due in one frame run earliest due first, then in the order asked.
  void CallLater(Behaviour& host, float seconds, std::function<void()> method);
  /// A member function of the host's own class, kept by value (no
  /// allocation): `invoke` casts the host and calls the `size` bytes at
  /// `method`. Behaviour::CallLater is the typed front of this.
  using MethodThunk = void (*)(Behaviour& host, const void* method);
  static constexpr size_t kMethodBytes = 2 * sizeof(void*);
  void CallMethodLater(Behaviour& host, float seconds, MethodThunk invoke, const void* method, size_t size);
  void CancelCalls(Behaviour& host);
  int PendingCalls(const Behaviour& host) const;

  /// Inside a routine's pass (or a batch of them).
  bool Resuming() const { return depth_ > 0; }

  // The frame loop's entry points.
  void RunFixedStep();
  /// Next-frame waits, then due seconds waits, then due delayed calls.
  void RunAfterUpdate();
  void RunEndOfFrame();

 private:
  struct Call {
    Behaviour* host;
    double due;
    int64_t frame;
    uint64_t order;
    std::function<void()> method;  // used when `thunk` is null
    MethodThunk thunk = nullptr;
    alignas(std::max_align_t) unsigned char methodBytes[kMethodBytes] = {};
    bool cancelled = false;
  };

  void Resume(Routine::Handle handle);
  void ReserveDue();
  void RunBatch(std::vector<Routine::Handle>& queue, bool (*due)(const Routine::promise_type&, const Time&));
  void Forget(Routine::Handle handle);
  void FreeStopped();

  const Time& time_;
  std::vector<Routine::Handle> nextFrame_;
  std::vector<Routine::Handle> timed_;
  std::vector<Routine::Handle> endOfFrame_;
  std::vector<Routine::Handle> fixedStep_;
  std::vector<Routine::Handle> batch_;
  std::vector<Routine::Handle> stopped_;
  std::vector<Call> calls_;
  std::vector<Call> dueCalls_;
  uint64_t nextOrder_ = 0;
  int depth_ = 0;  // nesting of resumes; frames are freed only at depth 0
};

}  // namespace engine
