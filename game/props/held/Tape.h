#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// A roll of tape taken in either hand (local-pose snap, right hand first)
/// and brought to the object named "Hole": the cross of tape appears over
/// it, the draught stops and the sleeper sleeps.
class Tape : public engine::Behaviour {
  RAGNAP_COMPONENT(Tape)

 public:
  engine::Ref<engine::Transform> lHand;
  engine::Ref<engine::Transform> lHandReferancePoint;
  engine::Ref<engine::Transform> rHand;
  engine::Ref<engine::Transform> rHandReferancePoint;
  /// The draught effect, switched off by Finish.
  engine::Ref<engine::SceneObject> particle;
  engine::Ref<Emoji> emoji;
  /// The tape over the hole, switched on by Finish.
  engine::Ref<engine::SceneObject> crossTape;

  /// In a hand (runtime).
  bool grabbed = false;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// Tape on, draught off, report, sleep.
  void Finish();
};

}  // namespace game
