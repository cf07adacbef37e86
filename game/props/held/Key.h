#pragma once

#include "engine/physics/FixedJoint.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// A key taken in one hand (local-pose snap, snapped again on every new
/// entry of the hand) and brought to the object named "Handcuff": it removes
/// `fixedJoint` when that joint still exists, and the sleeper sleeps.
class Key : public engine::Behaviour {
  RAGNAP_COMPONENT(Key)

 public:
  engine::Ref<engine::Transform> hand;
  engine::Ref<Emoji> emoji;
  engine::Ref<engine::Transform> referancePoint;
  /// In the hand (runtime).
  bool grabbed = false;
  /// The joint the key removes at the handcuff; may be absent.
  engine::Ref<engine::FixedJoint> fixedJoint;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
