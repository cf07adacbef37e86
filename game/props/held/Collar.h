#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// An item (the collar's key) taken in either hand (local-pose snap, right
/// hand first) and brought to an object tagged "Collar": the collar drops
/// (its body falls), the animator gets "Release", and from then on the
/// animator's object walks away (Run). Reaching the goal lets go of the
/// guard, so the item can be taken again and a second goal starts a second
/// walk on top of the first.
class Collar : public engine::Behaviour {
  RAGNAP_COMPONENT(Collar)

 public:
  engine::Ref<engine::Transform> lHand;
  engine::Ref<engine::Transform> lHandReferancePoint;
  engine::Ref<engine::Transform> rHand;
  engine::Ref<engine::Transform> rHandReferancePoint;
  engine::Ref<Emoji> emoji;
  /// Gets the trigger "Release"; its object is what Run moves.
  engine::Ref<engine::Animator> animator;

  /// In a hand (runtime); plays the part of `grabbed`.
  bool keyReceived = false;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  /// Never ends by itself: each step (the first at once, then at the end of
  /// every frame) moves the animator's object by its forward × −3 × frame
  /// time, applied along its own local axes.
  engine::Routine Run();
};

}  // namespace game
