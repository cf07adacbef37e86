#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class RigidBody;
}

namespace game {

class HotAirBalloon;

/// One of the two weights holding a hot-air balloon down. A hand entering its
/// trigger drops it; the hand that drops the second weight wins the level and
/// lets the balloon rise.
class Weight : public engine::Behaviour {
  RAGNAP_COMPONENT(Weight)

 public:
  /// The character's hand bones; only their own colliders count.
  engine::Ref<engine::Transform> lHand;
  engine::Ref<engine::Transform> rHand;
  /// The weight's own body, taken at creation.
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<Weight> otherWeight;
  /// This weight has been released; set once.
  bool dropped = false;
  engine::Ref<HotAirBalloon> hotAirBalloon;

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void UnmetNeeds(std::vector<std::string>& unmet) const override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
