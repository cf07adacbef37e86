#include "engine/scene/Behaviour.h"

#include "engine/platform/Log.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Behaviour::~Behaviour() {
  // Deleted by its scene, which is still alive at this point; one never
  // attached has nothing scheduled.
  if (!IsAttached()) return;
  Scheduler& scheduler = GetScene().GetScheduler();
  scheduler.StopAll(*this);
  scheduler.CancelCalls(*this);
}

void Behaviour::StartRoutine(Routine routine) {
  // Deactivation ends routines, so one started while inactive would never be
  // ended by it; it does not start (the Routine is dropped unrun).
  if (!GetSceneObject().ActiveInHierarchy()) {
    Log::Warning("routine not started: object \"" + GetSceneObject().Name() + "\" is inactive");
    return;
  }
  GetScene().GetScheduler().Start(*this, std::move(routine));
}
void Behaviour::StopAllRoutines() { GetScene().GetScheduler().StopAll(*this); }
void Behaviour::CancelCalls() { GetScene().GetScheduler().CancelCalls(*this); }
int Behaviour::PendingCalls() const { return GetScene().GetScheduler().PendingCalls(*this); }

void Behaviour::ScheduleMethod(float seconds, Scheduler::MethodThunk invoke, const void* method, size_t size) {
  GetScene().GetScheduler().CallMethodLater(*this, seconds, invoke, method, size);
}

void Behaviour::ScheduleCall(float seconds, std::function<void()> call) {
  GetScene().GetScheduler().CallLater(*this, seconds, std::move(call));
}

}  // namespace engine
