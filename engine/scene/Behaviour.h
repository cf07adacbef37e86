#pragma once

#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/frame/Routine.h"
#include "engine/frame/Scheduler.h"
#include "engine/scene/Component.h"

namespace engine {

/// A component with frame routines and delayed calls. Routines end when the
/// behaviour is destroyed or its object deactivated; delayed calls are
/// cancelled with the behaviour, and otherwise fire even while it is disabled.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  /// Runs the first pass now, up to the first co_await. On an inactive
  /// object nothing runs (a warning is logged), as deactivation ends routines.
  void StartRoutine(Routine routine);
  /// From inside a routine, its current pass still finishes.
  void StopAllRoutines();
  int RunningRoutines() const { return static_cast<int>(routines_.size()); }

  /// Calls this behaviour's own `method` once, `seconds` of game time from now.
  template <class T>
  void CallLater(float seconds, void (T::*method)()) {
    static_assert(std::is_base_of_v<Behaviour, T>, "a delayed call is a method of the behaviour itself");
    static_assert(sizeof(method) <= Scheduler::kMethodBytes);
    ScheduleMethod(
        seconds,
        [](Behaviour& self, const void* bytes) {
          void (T::*m)();
          std::memcpy(&m, bytes, sizeof(m));
          (static_cast<T&>(self).*m)();
        },
        &method, sizeof(method));
  }
  void CancelCalls();
  int PendingCalls() const;

 private:
  friend class Scheduler;
  void ScheduleCall(float seconds, std::function<void()> call);
  void ScheduleMethod(float seconds, Scheduler::MethodThunk invoke, const void* method, size_t size);
  std::vector<Routine::Handle> routines_;
};

}  // namespace engine
