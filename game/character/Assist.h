#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class RagdollJoint;
}  // namespace engine

namespace game {

/// Pins chosen bones of the character where the start pose put them: each
/// pinned bone gets its own "Joint Object", a frozen kinematic body beside
/// the character (a child of the character's parent, so it goes with the
/// level), holding the bone with a fixed or a spring joint.
class Assist : public engine::Behaviour {
  RAGNAP_COMPONENT(Assist)

 public:
  enum class JointType { None = 0, FixedJoint = 1, SpringJoint = 2 };
  /// Content names of JointType, in value order.
  static const std::vector<std::string_view>& JointTypeNames();

  /// One bone to pin.
  struct BodyPart : engine::Reflectable {
    /// For designers only.
    std::string name;
    /// The bone; expected to carry a rigid body (without one the pin holds
    /// nothing but itself to the world).
    engine::Ref<engine::SceneObject> partObject;
    JointType jointType = JointType::None;

    void Reflect(engine::FieldVisitor& v) override {
      v.Visit("name", name);
      v.Visit("partObject", partObject);
      v.Visit("jointType", jointType, JointTypeNames());
    }
  };

  /// List building: give every part a spring pin.
  bool springJoint = false;
  /// Force at which a spring pin lets go, newtons.
  float springBreakForce = 0.0f;
  /// Stiffness (N/m) and damping (N·s/m) of every spring pin.
  float spring = 0.0f;
  float damper = 0.0f;
  /// List building: give every part a fixed pin.
  bool fixedJoint = false;
  /// Force at which a fixed pin lets go; infinity never breaks.
  float fixedBreakForce = std::numeric_limits<float>::infinity();

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

  /// Authoring: rebuilds bodyParts from the ragdoll joints on this object and
  /// below, all of one type chosen by the two flags (both or neither: None).
  void UpdateList();
  /// Makes every pin, once per level; the start pose handler calls it before
  /// the first frame.
  void CreateJoint();

  bool Created() const { return created; }
  const std::vector<engine::Ref<engine::RagdollJoint>>& CharacterJoints() const { return characterJoints; }

 private:
  void CreateFixedJoint(const BodyPart& part);
  void CreateSpringJoint(const BodyPart& part);
  engine::SceneObject& PinObject(engine::SceneObject* bone);

  bool created = false;

 public:
  /// The ragdoll joints found when the list was last built.
  std::vector<engine::Ref<engine::RagdollJoint>> characterJoints;
  /// The parts to pin, in order; honoured entry by entry.
  std::vector<BodyPart> bodyParts;
};

}  // namespace game
