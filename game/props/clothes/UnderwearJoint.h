#pragma once

#include "engine/physics/RagdollJoint.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

/// A collider of a clothing item (on the item or below it) that takes the
/// item off the hand: entering a "DropZone" or a "Drawer" removes `joint`;
/// reaching the drawer also marks the item done and, with its twin done,
/// shuts that drawer and completes the level.
class UnderwearJoint : public engine::Behaviour {
  RAGNAP_COMPONENT(UnderwearJoint)

 public:
  /// The link to the hand; skipped once removed (or broken).
  engine::Ref<engine::RagdollJoint> joint;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void RemoveJoint();
};

}  // namespace game
