#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

/// A bottle that breaks when anything touches it while its own body moves
/// faster than 3.5 units/s: the whole bottle goes off, its pieces come on at
/// the scene root (where they were, so they stay when the bottle's parent
/// moves or goes) and remove themselves 2 s later. Decides nothing.
class Bottle : public engine::Behaviour {
  RAGNAP_COMPONENT(Bottle)

 public:
  /// Speed (units/s) the body must exceed for a contact to break it.
  static constexpr float kBreakSpeed = 3.5f;
  /// Seconds the pieces stay.
  static constexpr float kPiecesLife = 2.0f;

  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::SceneObject> bottle;
  engine::Ref<engine::SceneObject> shatteredBottle;

  void Reflect(engine::FieldVisitor& v) override;
  void OnContactEnter(const engine::Contact& contact) override;

  /// The speed of `rb` in units/s (the name is historical: no mass, no square).
  float KineticEnergy() const;

 private:
  bool broken_ = false;
};

}  // namespace game
