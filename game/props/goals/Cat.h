#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class RigidBody;
}

namespace game {

/// A cat to keep away from: every 0.3 s (from 1 s after the level appears)
/// it measures every rigid body under `target` to `rootBone` and completes
/// the level when all are at least `distanceLimit` away. It keeps checking
/// for as long as it exists, so a goal met before the stage runs still lands
/// once the stage starts.
class Cat : public engine::Behaviour {
  RAGNAP_COMPONENT(Cat)

 public:
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::RigidBody> rootBone;
  /// World units; a body exactly this far counts as far enough.
  float distanceLimit = 0.0f;
  /// Result of the latest check.
  bool completed = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  engine::Routine Check();

 private:
  std::vector<engine::Ref<engine::RigidBody>> boneList;
};

}  // namespace game
