#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// A pair of glasses taken in one hand (world-pose snap; reports the
/// pick-up) and put on the head bone, where they then stay. Once taken the
/// hand no longer snaps them; a repeated entry of the head seats them again
/// and reports again.
class Glasses : public engine::Behaviour {
  RAGNAP_COMPONENT(Glasses)

 public:
  engine::Ref<engine::Transform> hand;
  engine::Ref<engine::Transform> head;
  engine::Ref<engine::Transform> handReferancePoint;
  /// Where the glasses sit on the head, as a world pose.
  engine::Ref<engine::Transform> headReferancePoint;
  engine::Ref<Emoji> emoji;

  /// Taken by the hand (runtime); stays set on the head.
  bool grabbed = false;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
