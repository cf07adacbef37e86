#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class VacuumCleaner;

/// The vacuum cleaner's plug: any collider named "Hand" entering its trigger
/// (tagged or not) shuts the cleaner and lets the plug fall out under
/// physics. Every new entry shuts the cleaner again.
class Plug : public engine::Behaviour {
  RAGNAP_COMPONENT(Plug)

 public:
  /// The plug's own body, taken before the first frame.
  engine::Ref<engine::RigidBody> rb;
  /// The cleaner it powers.
  engine::Ref<VacuumCleaner> vacuumCleaner;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
