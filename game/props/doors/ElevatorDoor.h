#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class Elevator;

/// On each lift door: a bone touching it reopens both doors.
class ElevatorDoor : public engine::Behaviour {
  RAGNAP_COMPONENT(ElevatorDoor)

 public:
  /// The lift on the door's own object or its nearest ancestor, found before the first frame.
  engine::Ref<Elevator> elevator;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnContactEnter(const engine::Contact& contact) override;
};

}  // namespace game
