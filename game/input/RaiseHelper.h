#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

class JointController;

/// Raises the drag lift near a goal: once `hand` is closer than 2 units to
/// `target`, the drag controller's `height` climbs 1 unit per second up to
/// `height`; a release of the pointer drops it back to 0.6. A climb under way
/// is not stopped by a release, it carries on from 0.6.
class RaiseHelper : public engine::Behaviour {
  RAGNAP_COMPONENT(RaiseHelper)

 private:
  /// The drag controller found in the scene before the first frame.
  engine::Ref<JointController> jointController;

 public:
  /// The character's hand bone.
  engine::Ref<engine::Transform> hand;
  /// The point the hand should reach.
  engine::Ref<engine::Transform> target;
  /// Latest hand-to-target distance, world units; written every frame.
  float distance = 0.0f;

 private:
  /// A rise has begun and no release has happened since.
  bool rising = false;

 public:
  /// The lift the rise climbs to, world units.
  float height = 0.0f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  JointController* Controller() const;
  bool Rising() const { return rising; }

 private:
  engine::Routine ChangeHeight();
};

}  // namespace game
