#include "engine/frame/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/scene/Behaviour.h"

namespace engine {

namespace {
// Game time is a sum of float frame times: five frames of 0.02 s come to a
// hair under 0.1 s. A wait is due within a microsecond of its time, so that
// it takes the whole number of frames it reads as.
constexpr double kDueTolerance = 1e-6;
}  // namespace

namespace detail {
void Suspend(Routine::Handle handle, Routine::Wait wait, double seconds) {
  Routine::promise_type& p = handle.promise();
  assert(p.scheduler && "co_await in a routine that was not started with StartRoutine");
  p.scheduler->Queue(handle, wait, seconds);
}
}  // namespace detail

Scheduler::~Scheduler() {
  for (auto* queue : {&nextFrame_, &timed_, &endOfFrame_, &fixedStep_}) {
    for (auto h : *queue) stopped_.push_back(h);
    queue->clear();
  }
  depth_ = 0;
  FreeStopped();
}

// Room for a typical level's routines from the start: the first routine to
// finish (or the first nested batch) would otherwise grow these lists in the
// middle of a frame, long after loading.
constexpr size_t kInitialRoutineRoom = 32;
constexpr size_t kHostRoutineRoom = 4;

Scheduler::Scheduler(const Time& time) : time_(time) {
  nextFrame_.reserve(kInitialRoutineRoom);
  timed_.reserve(kInitialRoutineRoom);
  endOfFrame_.reserve(kInitialRoutineRoom);
  fixedStep_.reserve(kInitialRoutineRoom);
  batch_.reserve(kInitialRoutineRoom);
  stopped_.reserve(kInitialRoutineRoom);
}

void Scheduler::Start(Behaviour& host, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  Routine::promise_type& p = handle.promise();
  p.host = &host;
  p.scheduler = this;
  // A prop often starts its next routine from inside the one running (a
  // countdown that starts the car's drive at zero): room for a few up front,
  // so that moment mid-level does not grow the list.
  if (host.routines_.capacity() == 0) host.routines_.reserve(kHostRoutineRoom);
  host.routines_.push_back(handle);
  Resume(handle);
}

void Scheduler::Queue(Routine::Handle handle, Routine::Wait wait, double seconds) {
  Routine::promise_type& p = handle.promise();
  if (p.stopped) return;  // stopped during this pass: finish it, never resume
  p.wait = wait;
  p.waitFrame = time_.frameCount;
  switch (wait) {
    case Routine::Wait::NextFrame: nextFrame_.push_back(handle); break;
    case Routine::Wait::Seconds:
      p.wakeTime = time_.time + seconds;
      timed_.push_back(handle);
      break;
    case Routine::Wait::EndOfFrame: endOfFrame_.push_back(handle); break;
    case Routine::Wait::FixedStep: fixedStep_.push_back(handle); break;
    case Routine::Wait::None: assert(false); break;
  }
}

void Scheduler::Resume(Routine::Handle handle) {
  Routine::promise_type& p = handle.promise();
  ++depth_;
  p.running = true;
  p.wait = Routine::Wait::None;
  handle.resume();
  p.running = false;
  --depth_;
  if (handle.done() && !p.stopped) {
    Forget(handle);
    p.stopped = true;
    stopped_.push_back(handle);
  }
  FreeStopped();
}

void Scheduler::Forget(Routine::Handle handle) {
  Behaviour* host = handle.promise().host;
  if (host) std::erase(host->routines_, handle);
}

void Scheduler::StopAll(Behaviour& host) {
  std::vector<Routine::Handle> owned;
  owned.swap(host.routines_);
  for (Routine::Handle h : owned) {
    Routine::promise_type& p = h.promise();
    if (p.stopped) continue;
    p.stopped = true;
    p.host = nullptr;
    for (auto* queue : {&nextFrame_, &timed_, &endOfFrame_, &fixedStep_}) std::erase(*queue, h);
    stopped_.push_back(h);
  }
  // Hand the host its list's storage back: a prop that stops and restarts its
  // routines on every touch (a lift's doors) would otherwise regrow it each time.
  owned.clear();
  if (host.routines_.empty()) host.routines_.swap(owned);
  FreeStopped();
}

void Scheduler::FreeStopped() {
  // Inside a resume (or a batch) a stopped frame may still be on the stack or
  // in the batch being walked; free only when nothing is running.
  if (depth_ > 0) return;
  for (size_t i = 0; i < stopped_.size();) {
    Routine::Handle h = stopped_[i];
    if (h.promise().running) {
      ++i;
      continue;
    }
    h.destroy();
    stopped_[i] = stopped_.back();
    stopped_.pop_back();
  }
}

void Scheduler::RunBatch(std::vector<Routine::Handle>& queue,
                         bool (*due)(const Routine::promise_type&, const Time&)) {
  batch_.clear();
  // Keep the waits that are not due, in order; the due ones run in queue order.
  size_t kept = 0;
  for (Routine::Handle h : queue) {
    if (due(h.promise(), time_)) {
      batch_.push_back(h);
    } else {
      queue[kept++] = h;
    }
  }
  queue.resize(kept);
  if (batch_.empty()) return;
  std::vector<Routine::Handle> batch;
  batch.swap(batch_);  // a resumed routine may trigger another batch
  ++depth_;
  for (Routine::Handle h : batch) {
    if (!h.promise().stopped) Resume(h);
  }
  --depth_;
  batch.clear();
  if (batch_.capacity() < batch.capacity()) batch_.swap(batch);
  FreeStopped();
}

void Scheduler::RunFixedStep() {
  RunBatch(fixedStep_, [](const Routine::promise_type&, const Time&) { return true; });
}

void Scheduler::RunAfterUpdate() {
  RunBatch(nextFrame_, [](const Routine::promise_type& p, const Time& t) { return p.waitFrame < t.frameCount; });
  RunBatch(timed_, [](const Routine::promise_type& p, const Time& t) {
    return p.waitFrame < t.frameCount && t.time + kDueTolerance >= p.wakeTime;
  });

  // Delayed calls, earliest due first; a call may add or cancel others.
  dueCalls_.clear();
  size_t kept = 0;
  for (size_t i = 0; i < calls_.size(); ++i) {
    Call& c = calls_[i];
    if (!c.cancelled && c.frame < time_.frameCount && time_.time + kDueTolerance >= c.due) {
      dueCalls_.push_back(std::move(c));
    } else if (!c.cancelled) {
      if (kept != i) calls_[kept] = std::move(c);
      ++kept;
    }
  }
  calls_.resize(kept);
  // `order` is unique, so this is a total order: std::sort is deterministic
  // here, and unlike stable_sort it takes no temporary buffer from the heap.
  std::sort(dueCalls_.begin(), dueCalls_.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // Index loop: a call may cancel a later one of this batch, or add new calls
  // (those go to calls_ and wait for a later frame).
  for (size_t i = 0; i < dueCalls_.size(); ++i) {
    Call& call = dueCalls_[i];
    if (call.cancelled) continue;
    if (call.thunk) {
      unsigned char bytes[kMethodBytes];
      std::memcpy(bytes, call.methodBytes, kMethodBytes);
      call.thunk(*call.host, bytes);
    } else {
      auto method = std::move(call.method);
      method();
    }
  }
  dueCalls_.clear();
}

void Scheduler::RunEndOfFrame() {
  RunBatch(endOfFrame_, [](const Routine::promise_type&, const Time&) { return true; });
}

void Scheduler::CallLater(Behaviour& host, float seconds, std::function<void()> method) {
  calls_.push_back({&host, time_.time + seconds, time_.frameCount, nextOrder_++, std::move(method)});
  ReserveDue();
}

void Scheduler::ReserveDue() {
  // Room for every pending call to fall due at once, made now rather than
  // in the frame the first one fires (a frame should not allocate).
  if (dueCalls_.capacity() < calls_.size()) dueCalls_.reserve(calls_.capacity());
}

void Scheduler::CallMethodLater(Behaviour& host, float seconds, MethodThunk invoke, const void* method,
                                size_t size) {
  assert(size <= kMethodBytes);
  Call call{&host, time_.time + seconds, time_.frameCount, nextOrder_++, {}};
  call.thunk = invoke;
  std::memcpy(call.methodBytes, method, size);
  calls_.push_back(std::move(call));
  ReserveDue();
}

void Scheduler::CancelCalls(Behaviour& host) {
  for (Call& c : calls_) {
    if (c.host == &host) c.cancelled = true;
  }
  for (Call& c : dueCalls_) {
    if (c.host == &host) c.cancelled = true;
  }
}

int Scheduler::PendingCalls(const Behaviour& host) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.host == &host && !c.cancelled;
  }));
}

}  // namespace engine
