#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

/// The hammer that knocks the jail wall down: taken in either hand
/// (local-pose snap, right hand first). It has no goal of its own; the
/// `Jail` counts its hits.
class Hammer : public engine::Behaviour {
  RAGNAP_COMPONENT(Hammer)

 public:
  engine::Ref<engine::Transform> lHand;
  engine::Ref<engine::Transform> lHandReferancePoint;
  engine::Ref<engine::Transform> rHand;
  engine::Ref<engine::Transform> rHandReferancePoint;
  /// Where the jail puts its dust on each hit (the hammer's head).
  engine::Ref<engine::Transform> dustReferancePoint;

  /// In a hand (runtime).
  bool grabbed = false;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
