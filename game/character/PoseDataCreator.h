#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class RigidBody;
}  // namespace engine

namespace game {

class PoseHandler;

/// Authoring companion of a character: names the bones a captured pose
/// covers. Does nothing while the game runs; CapturePose (PoseCapture.h)
/// writes the pose asset.
class PoseDataCreator : public engine::Behaviour {
  RAGNAP_COMPONENT(PoseDataCreator)

 public:
  /// Root of the character to capture.
  engine::Ref<engine::Transform> character;
  /// The handler that will use the captured pose.
  engine::Ref<PoseHandler> poseChecker;

  void Reflect(engine::FieldVisitor& v) override;

  /// Every body on `character` and below, active ones, depth first, parents
  /// first; empty without a character.
  std::vector<engine::RigidBody*> Rigidbodies() const;
  /// The same list for any root.
  static std::vector<engine::RigidBody*> RigidbodiesUnder(const engine::Transform& root);
};

}  // namespace game
