#include "game/props/doors/Elevator.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/props/shared/Glide.h"
#include "game/ui/UIHandler.h"

namespace game {

namespace {
/// Seconds an opened door stays open before closing again.
constexpr float kOpenPauseSeconds = 2.0f;
}  // namespace

void Elevator::Reflect(engine::FieldVisitor& v) {
  v.Visit("time", time);
  v.Visit("stopDistance", stopDistance);
  v.Visit("doors", doors);
  v.Visit("blocked", blocked);
  v.Visit("rootBone", rootBone);
}

void Elevator::Start() {
  // Content gives exactly two doors; a short list moves what it has.
  for (size_t i = 0; i < std::min<size_t>(doors.size(), 2); ++i) StartRoutine(Close(doors[i]));
}

engine::Routine Elevator::Close(Door& door) {
  Glide glide{door.startPos, door.targetPos};
  door.obj->SetLocalPosition(door.startPos);
  for (;;) {
    if (blocked) {
      StartRoutine(Open(door));
      co_return;
    }
    if (!glide.Step(*door.obj, GetScene().GetTime().deltaTime, time)) break;
    co_await engine::EndOfFrame{};
  }
  door.closed = true;
  CheckDoors();
  // CheckDoors may have reopened everything (and stopped this routine, whose
  // pass still ends here); the openings have already cleared `blocked`.
  if (blocked) StartRoutine(Open(door));
}

engine::Routine Elevator::Open(Door& door) {
  blocked = false;
  Glide glide{door.obj->LocalPosition(), door.startPos};
  for (;;) {
    if (glm::distance(door.obj->LocalPosition(), door.startPos) <= stopDistance) {
      co_await engine::WaitSeconds{kOpenPauseSeconds};
      StartRoutine(Close(door));
      co_return;
    }
    // Past the end the door stays put; only the distance test ends the opening.
    glide.Step(*door.obj, GetScene().GetTime().deltaTime, time);
    co_await engine::EndOfFrame{};
  }
}

void Elevator::OpenAll() {
  StopAllRoutines();
  for (size_t i = 0; i < std::min<size_t>(doors.size(), 2); ++i) StartRoutine(Open(doors[i]));
}

void Elevator::CheckDoors() {
  if (std::any_of(doors.begin(), doors.end(), [](const Door& d) { return !d.closed; })) return;
  const engine::PhysicsWorld* physics = GetScene().Physics();
  bool inside = false;
  if (physics && rootBone) {
    for (engine::Collider* c : physics->OverlapSphere(rootBone->Position(), 0.0f)) {
      if (&c->GetSceneObject() == &GetSceneObject()) inside = true;
    }
  }
  if (inside) {
    OpenAll();
  } else {
    UIHandler::instance->OnLevelCompleted();
  }
}

}  // namespace game
