#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// A patch of shade the sleeper's head must reach. For the first half second
/// of the level entries do nothing (and are not remembered); after that the
/// head bone entering the trigger puts him to sleep and completes the level.
class ShadowHandler : public engine::Behaviour {
  RAGNAP_COMPONENT(ShadowHandler)

 public:
  /// Seconds of game time before the shade counts.
  static constexpr float kReadyDelay = 0.5f;

  /// The character's head bone.
  engine::Ref<engine::Transform> head;
  engine::Ref<Emoji> emoji;
  /// Set kReadyDelay seconds after the level becomes active.
  bool ready = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void SetReady();
};

}  // namespace game
