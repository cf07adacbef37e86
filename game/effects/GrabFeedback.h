#pragma once

#include <glm/glm.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class JointController;

/// What the player feels through the sleeper while dragging him: the held
/// bone glows (an emission tint on its own meshes, cleared on release), and
/// a bone of his that lands hard on a floor or a top while he is dragged, or
/// just after he is let go, throws up a soft puff of dust there. Purely visual: where the scene is
/// not drawn (headless runs) it switches itself off at the start.
class GrabFeedback : public engine::Behaviour {
  RAGNAP_COMPONENT(GrabFeedback)

 public:
  /// The dust, kept in the character and moved to each landing.
  engine::Ref<engine::ParticleEffect> puff;
  /// Added to the held bone's colour ("_EmissionColor").
  glm::vec4 glow{0.22f, 0.17f, 0.06f, 1.0f};
  /// Closing speed along the contact normal, world units/s, for a puff.
  float minImpactSpeed = 1.2f;
  /// Seconds between two puffs, so one landing throws one puff.
  float puffInterval = 0.25f;
  /// Seconds after a release in which his landing still puffs.
  float afterRelease = 1.5f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  /// The bone whose meshes glow now (null when none is held).
  engine::RigidBody* Highlighted() const { return highlighted_.Get(); }
  /// Puffs thrown so far.
  int Puffs() const { return puffs_; }
  /// A bone of this character touched something: a puff where it lands hard
  /// while he is dragged.
  void OnBoneContact(const engine::Contact& contact);

 private:
  void SetGlow(engine::RigidBody& body, bool on);
  /// The bone of this character on the drag spring now, if any.
  engine::RigidBody* Held() const;
  bool Dragged() const;

  engine::Ref<JointController> joints_;
  engine::Ref<engine::RigidBody> highlighted_;
  float lastPuff_ = -1e9f;
  float released_ = -1e9f;
  int puffs_ = 0;
};

}  // namespace game
