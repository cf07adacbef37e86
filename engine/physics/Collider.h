#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

namespace physics_detail {
struct ColliderState;
struct WorldImpl;
}  // namespace physics_detail

/// A shape in the physics world. It belongs to the nearest RigidBody on its
/// object or an ancestor (and moves with it), or else is static. A trigger
/// detects overlaps (OnTriggerEnter/Exit) and pushes nothing. The shape
/// follows the object's lossy scale. Re-parenting the object re-decides the
/// body at the next step: an item put under a bone becomes part of that bone.
class Collider : public Component {
 public:
  static constexpr std::string_view kTypeName = "Collider";

  /// The geometry in the collider's own frame, before scale.
  struct Shape {
    enum class Kind { Box, Sphere, Capsule, Plane };
    Kind kind = Kind::Box;
    /// Box: full extents. Plane: x and z extents (y unused).
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    /// Capsule: end to end, caps included.
    float height = 2.0f;
    /// Capsule axis: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;
  };

  ~Collider() override;

  void Reflect(FieldVisitor& visitor) override;
  void CheckValues(std::vector<ValueProblem>& problems) const override;
  void OnEnable() override;
  void OnDisable() override;

  bool IsTrigger() const { return isTrigger_; }
  /// Takes effect at the next step.
  void SetTrigger(bool trigger);
  /// Offset of the shape in the object's local space (scaled with it).
  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center);

  /// The nearest RigidBody on this object or its ancestors (active ones), or null.
  RigidBody* AttachedRigidBody() const;

  virtual Shape GetShape() const = 0;
  /// Texture coordinate at a world point on the surface; (0, 0) for primitives.
  virtual glm::vec2 TextureCoordAt(const glm::vec3& /*worldPoint*/) const { return glm::vec2(0.0f); }

  PhysicsWorld* World() const;

  /// Counts writes to what the shape is made of (trigger, centre, the
  /// subclass's sizes): the world measures a collider again only when this
  /// or its transform changed.
  uint32_t Changes() const { return changes_; }

 protected:
  Collider() = default;
  /// Subclasses call this from their setters.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;

  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  uint32_t changes_ = 0;
  physics_detail::ColliderState* state_ = nullptr;
};

}  // namespace engine
