#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

/// Sends the pieces of a broken prop flying: when it starts (the broken
/// version appears), every rigid body below it gets a velocity away from its
/// object's origin plus a lift, so the break reads as a burst rather than a
/// heap dropping in place. Shared by every prop that shatters.
class PieceScatter : public engine::Behaviour {
  RAGNAP_COMPONENT(PieceScatter)

 public:
  /// Units/s outward, horizontal.
  float speed = 1.5f;
  /// Units/s upward.
  float lift = 1.2f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace game
