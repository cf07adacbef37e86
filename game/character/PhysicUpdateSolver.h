#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

/// Keeps a level body out of the physics for its first 0.1 s: kinematic and
/// a trigger (others pass through), then a normal solid body for good. Lets
/// props that start overlapping the character settle without a kick.
class PhysicUpdateSolver : public engine::Behaviour {
  RAGNAP_COMPONENT(PhysicUpdateSolver)

 public:
  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

  engine::RigidBody* Body() const { return rb.Get(); }
  engine::Collider* OwnCollider() const { return collider.Get(); }

 private:
  void ChangeKinematicValue();

  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::Collider> collider;
};

}  // namespace game
