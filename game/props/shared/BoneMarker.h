#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

/// Puts an object authored beside the character under one of its bones when
/// the level is created, keeping the object's local pose as its pose
/// relative to the bone. Levels use it for what must ride on a hand or the
/// head without changing the shared character template: the
/// `...ReferancePoint` pose markers of hand-held items (a world-pose snap
/// copies the marker's world pose, so the marker has to follow the hand) and
/// the bill holders on the hands.
class BoneMarker : public engine::Component {
  RAGNAP_COMPONENT(BoneMarker)

 public:
  /// The bone to ride on; unset leaves the object where it is.
  engine::Ref<engine::Transform> bone;

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace game
