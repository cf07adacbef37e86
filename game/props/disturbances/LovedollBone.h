#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class Lovedoll;

/// A collider of the doll: an object named "knife" (lower case) entering its
/// trigger starts the doll's deflation, hosted on this bone.
class LovedollBone : public engine::Behaviour {
  RAGNAP_COMPONENT(LovedollBone)

 public:
  engine::Ref<Lovedoll> lovedoll;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
