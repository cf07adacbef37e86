#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// Scissors the sleeper carries to a rope. Held (local snap into a hand), a
/// "Rope"-tagged collider entering their trigger calls Finish(), as does a
/// TriggerButton: the weight drops, the player's drag is let go, half a
/// second later the level completes (the sleeper wakes, sad) and the bed
/// turns by `angleOfRotation` about `axisOfRotation` (in its own frame).
class Scissors : public engine::Behaviour {
  RAGNAP_COMPONENT(Scissors)

 public:
  /// Seconds of game time between the drop and the report.
  static constexpr float kReportDelay = 0.5f;
  /// Turn progress per frame, in physics steps (3 × the fixed step).
  static constexpr float kTurnPerStep = 3.0f;

  engine::Ref<engine::Transform> lHand;
  engine::Ref<engine::Transform> lHandReferancePoint;
  engine::Ref<engine::Transform> rHand;
  engine::Ref<engine::Transform> rHandReferancePoint;
  engine::Ref<Emoji> emoji;
  /// Released to fall when the rope is cut.
  engine::Ref<engine::RigidBody> weight;
  /// Turned by ActiveBed (kinematic, so the turn pushes what lies on it).
  engine::Ref<engine::RigidBody> bed;
  /// In the bed's own frame at its initial rotation.
  glm::vec3 axisOfRotation{0.0f};
  /// Degrees, the size of the full turn.
  float angleOfRotation = 0.0f;
  bool grabbed = false;
  /// Progress of the turn; runs while below 1 and is not clamped.
  float input = 0.0f;
  /// The bed's rotation when the scissors were created.
  glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
  /// The rotation last commanded to the bed.
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// Drops the weight and tips the bed; every call does it again.
  void Finish();

 private:
  engine::Routine ActiveBed();
};

}  // namespace game
