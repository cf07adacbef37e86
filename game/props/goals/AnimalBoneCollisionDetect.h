#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class RigidBody;
}

namespace game {

class Animal;

/// Sits on a collider of an animal and tells its Animal (own object or
/// nearest ancestor) when one of the character's bones touches it.
class AnimalBoneCollisionDetect : public engine::Behaviour {
  RAGNAP_COMPONENT(AnimalBoneCollisionDetect)

 public:
  /// Found when the component is created.
  engine::Ref<Animal> animal;
  /// Rigid bodies of the animal's target, taken when the component is created.
  std::vector<engine::Ref<engine::RigidBody>> bones;

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnContactEnter(const engine::Contact& contact) override;

 private:
  void FillBoneList();
  bool Lists(const engine::RigidBody* body) const;
};

}  // namespace game
