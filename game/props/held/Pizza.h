#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// A slice of pizza taken in either hand (world-pose snap, right hand
/// first) and brought to the head bone, where it is eaten: the sleeper
/// sleeps and the pizza's own object is removed.
class Pizza : public engine::Behaviour {
  RAGNAP_COMPONENT(Pizza)

 public:
  engine::Ref<engine::Transform> head;
  engine::Ref<engine::Transform> rHand;
  engine::Ref<engine::Transform> rHandReferancePoint;
  engine::Ref<engine::Transform> lHand;
  engine::Ref<engine::Transform> lHandReferancePoint;
  engine::Ref<Emoji> emoji;

  /// In a hand (runtime).
  bool grabbed = false;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
