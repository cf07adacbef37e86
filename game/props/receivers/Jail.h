#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"

namespace game {

/// A jail wall that takes `amount` hammer hits: each entry of the hammer's
/// own collider (held or thrown) counts one, shows the hits still needed and
/// leaves dust inside the wall; the last hit shows the broken wall, hides the
/// jail and completes the level, with one doubled dust copy left at the scene
/// root (the wall's own copy goes dark with it). No bubble call.
class Jail : public engine::Behaviour {
  RAGNAP_COMPONENT(Jail)

 public:
  /// Hits still needed; counts down.
  int amount = 0;
  engine::Ref<engine::SceneObject> shatteredWall;
  /// The hammer's own transform.
  engine::Ref<engine::Transform> hammer;
  engine::Ref<engine::Slider> slider;
  /// Dust effect template (kept inactive in the level).
  engine::Ref<engine::SceneObject> dust;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
