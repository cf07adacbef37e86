#pragma once

#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

/// A lift with two sliding doors. The doors start closing as soon as the
/// level appears; a bone touching a door, or the character's root bone
/// standing inside the lift's own collider when both have closed, reopens
/// them (they pause 2 s open, then close again). Doors that close with the
/// root bone outside complete the level.
class Elevator : public engine::Behaviour {
  RAGNAP_COMPONENT(Elevator)

 public:
  /// One sliding door.
  struct Door : engine::Reflectable {
    /// Open position, local.
    glm::vec3 startPos{0.0f};
    /// Closed position, local.
    glm::vec3 targetPos{0.0f};
    engine::Ref<engine::Transform> obj;
    /// A closing movement has finished once; never cleared.
    bool closed = false;

    void Reflect(engine::FieldVisitor& v) override {
      v.Visit("startPos", startPos);
      v.Visit("targetPos", targetPos);
      v.Visit("obj", obj, engine::kRequired);
      v.Visit("closed", closed);
    }
  };

  /// Seconds of one full opening or closing.
  float time = 0.0f;
  /// Local units: an opening door this close to `startPos` counts as open.
  float stopDistance = 0.0f;
  /// Exactly two doors.
  std::vector<Door> doors;
  /// Raised by a door contact; cleared when an opening starts.
  bool blocked = false;
  /// The character's root bone.
  engine::Ref<engine::Transform> rootBone;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

  /// Stops every door movement and pause and opens both doors; `blocked` is
  /// clear again when it returns (the openings' first passes run at once).
  void OpenAll();
  engine::Routine Open(Door& door);
  engine::Routine Close(Door& door);

 private:
  void CheckDoors();
};

}  // namespace game
