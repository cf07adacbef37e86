#pragma once

#include <string_view>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/character/Assist.h"
#include "game/character/PoseData.h"

namespace game {

/// Puts the character's bones into the level's start pose as the level
/// instance is created (Awake, before any physics step), then pins the
/// chosen parts through the Assist beside it before the first frame. Without
/// a start pose nothing is moved and nothing is pinned.
class PoseHandler : public engine::Behaviour {
  RAGNAP_COMPONENT(PoseHandler)

 public:
  /// The pose to apply; empty leaves the template's pose and skips pinning.
  engine::AssetRef<PoseData> startPose;

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  /// The scene object of the last body in Rigidbodies() named exactly `name`,
  /// or null.
  engine::SceneObject* Joint(std::string_view name) const;
  /// Forgets the start pose (an authoring action).
  void ResetPose();

  /// Every body on this object and below, active ones, depth first, own object
  /// first, as collected at creation.
  const std::vector<engine::Ref<engine::RigidBody>>& Rigidbodies() const { return rigidbodies; }
  Assist* AssistComponent() const { return assist.Get(); }

 private:
  void CollectRigidbodies();
  void ApplyPose(const PoseData& pose);

  engine::Ref<Assist> assist;
  std::vector<engine::Ref<engine::RigidBody>> rigidbodies;
};

}  // namespace game
