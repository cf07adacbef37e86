#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

/// Shows that a goal is met while the level still waits to accept it (lift
/// doors closing behind him, a timer running out): `sign` is active exactly
/// while `body` is inside `area` (or, with `outside`, out of it), checked
/// every frame, so the player sees the goal met and does not drag him again.
class GoalMetSign : public engine::Behaviour {
  RAGNAP_COMPONENT(GoalMetSign)

 public:
  engine::Ref<engine::Transform> body;
  /// A box or sphere collider; its volume is the area.
  engine::Ref<engine::Collider> area;
  /// The goal is met with `body` out of `area`, not in it.
  bool outside = false;
  engine::Ref<engine::SceneObject> sign;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  /// Whether `world` lies in a box or sphere collider's volume (surface
  /// included); false for other shapes.
  static bool Holds(const engine::Collider& collider, glm::vec3 world);

 private:
  bool Met() const;
};

}  // namespace game
