#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// Completes the level once two objects have been pulled `distanceLimit`
/// apart (exactly the limit counts). Measures every frame until then, and
/// never again after.
class DistanceChecker : public engine::Behaviour {
  RAGNAP_COMPONENT(DistanceChecker)

 public:
  engine::Ref<engine::Transform> obj1;
  engine::Ref<engine::Transform> obj2;
  /// World units.
  float distanceLimit = 0.0f;
  /// Switched to sleeping on completion; content must set it.
  engine::Ref<Emoji> emoji;
  /// Last measured distance, world units.
  float distance = 0.0f;
  bool completed = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Update() override;
};

}  // namespace game
