#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

/// An inflatable doll beside the sleeper. A knife reaching one of its bones
/// (LovedollBone) deflates it once: its first collider goes, a burst is left
/// at the hips, it flattens along its local z by 0.5 per second and, once
/// flat, is removed and completes the level. No bubble change.
class Lovedoll : public engine::Behaviour {
  RAGNAP_COMPONENT(Lovedoll)

 public:
  /// Local z scale lost per second of game time while deflating.
  static constexpr float kDeflateSpeed = 0.5f;

  /// Burst effect, an object of the level (usually inactive) or a template
  /// asset, copied at the hips with no rotation and no parent; the copy
  /// removes itself after RuntimeCopies::kRootEffectSeconds.
  engine::ObjectOrTemplate popParticle;
  /// Where the burst is placed.
  engine::Ref<engine::Transform> hips;
  /// Set before the first frame; cleared when deflating starts.
  bool ready = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

  /// Deflates the doll; hosted by the LovedollBone that was cut, so it also
  /// stops if that bone goes first.
  engine::Routine Resize();
};

}  // namespace game
