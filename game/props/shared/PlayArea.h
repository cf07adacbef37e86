#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

/// The box, in the level's world space, that the level's vehicles stay
/// inside: the car, the train, the UFO's lift and the hot-air balloon stop
/// once the body they move has left it. Without one they move for as long as
/// the level is up, so a car that has run the sleeper over carries him off
/// the floor's end, and a lift takes him out of the world, while the result
/// card waits for a tap. One per level, on the room kit's invisible edges.
class PlayArea final : public engine::Component {
  RAGNAP_COMPONENT(PlayArea)

 public:
  /// Centre and full size of the box, relative to this object's position
  /// (the area does not turn or scale with it).
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  /// Whether a body of `component`'s scene at `point` may move on by
  /// `velocity`: always while the scene has no active area or the point is inside
  /// it, and from outside only back toward it (a vehicle may drive in from
  /// off the edge, never further out).
  static bool AllowsMove(const engine::Component& component, const glm::vec3& point, const glm::vec3& velocity);

 private:
  // A handle, not a pointer: a scene torn down whole leaves no dangling area.
  static inline engine::Ref<PlayArea> current_;
};

}  // namespace game
