#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class Emoji;

/// A pillow the head must rest on once the finger lifts: a collider named
/// "Head" entering the trigger starts a watch that waits while the pointer is
/// held and, at the release, completes the level if the head is still there.
/// Each entry starts its own watch; all of them end at the same release.
class Pillow : public engine::Behaviour {
  RAGNAP_COMPONENT(Pillow)

 public:
  /// A collider named "Head" is inside the trigger.
  bool triggered = false;
  engine::Ref<Emoji> emoji;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine CheckHead();
};

}  // namespace game
