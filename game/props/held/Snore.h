#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"

namespace game {

class Knife;

/// A noisy sleeper's snore bar worn down by the character's body: each first
/// touch of a rigid body tagged "Bone" lowers the bar by 10; at 0 or less
/// (then on every further bone touch) the knife level's Finish runs.
class Snore : public engine::Behaviour {
  RAGNAP_COMPONENT(Snore)

 public:
  /// The bar that bone contacts wear down (its range is content).
  engine::Ref<engine::Slider> slider;
  /// The first active Knife of the scene, found before the first frame (runtime).
  engine::Ref<Knife> knife;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnContactEnter(const engine::Contact& contact) override;
};

}  // namespace game
