#pragma once

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class GameManager;
class JointController;

/// Lets a let-go limb relax. A ragdoll's forearm dropped upright rests on its
/// joint limit, propped on the elbow, and the physics puts it to sleep there.
/// For `settleSeconds` after the player lets go of the character, each listed
/// bone that stands raised above its joint is eased back toward the way it lay
/// at the start (relative to its parent bone) by a weak, damped torque, so it
/// tips over and lies down. A bone lying low is left alone, so limbs the
/// player has placed stay put; and after the settling time nothing is pushed,
/// so the body can fall asleep whatever it rests against.
class RestPose : public engine::Behaviour {
  RAGNAP_COMPONENT(RestPose)

 public:
  /// The bones that relax (each with a joint to its parent bone).
  std::vector<engine::Ref<engine::RigidBody>> bones;
  /// Newton-metres per radian away from the rest pose.
  float strength = 1.5f;
  /// Newton-metre-seconds per radian per second of relative spin.
  float damping = 0.05f;
  /// A bone whose centre stands this far (world units) above its joint is raised.
  float raisedHeight = 0.06f;
  /// Seconds after a release during which raised bones are eased down.
  float settleSeconds = 3.0f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  struct Rest {
    engine::Ref<engine::RigidBody> body;
    engine::Ref<engine::RigidBody> parent;
    glm::quat relative{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 pivot{0.0f};
  };
  bool Held() const;

  std::vector<Rest> rests_;
  mutable engine::Ref<GameManager> manager_;
  mutable engine::Ref<JointController> controller_;
  bool wasHeld_ = false;
  float settleLeft_ = 0.0f;
};

}  // namespace game
