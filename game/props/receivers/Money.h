#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

/// A bill holder on a hand bone, with its own trigger: takes one bill (a
/// collider whose own object is tagged "Money" and whose MoneyInfo is not
/// yet taken) at a time and holds it at `referancePoint`'s local pose, until
/// the safe stores it.
class Money : public engine::Behaviour {
  RAGNAP_COMPONENT(Money)

 public:
  /// Pose marker for a held bill.
  engine::Ref<engine::Transform> referancePoint;
  /// Holds a bill (runtime; cleared by the safe).
  bool grabbed = false;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
