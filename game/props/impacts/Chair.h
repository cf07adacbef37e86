#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

/// A chair that every bone contact shoves toward world −x with an impulse of
/// `pushForce`, applied at its first child (its centre of mass marker), so
/// an off-centre marker also tips it.
class Chair : public engine::Behaviour {
  RAGNAP_COMPONENT(Chair)

 public:
  /// Newton-seconds of each push.
  float pushForce = 0.0f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnContactEnter(const engine::Contact& contact) override;

  engine::RigidBody* Body() const { return rb.Get(); }
  engine::Transform* Com() const { return com.Get(); }

 private:
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::Transform> com;
};

}  // namespace game
