#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

/// A first touch between two colliders, as seen from one side. Sent to the
/// components of `thisCollider`'s object and of its body's object.
struct Contact {
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  /// The body `otherCollider` belongs to; null for a static collider.
  RigidBody* otherBody = nullptr;
  /// `otherBody`'s object, or `otherCollider`'s own object when it has no body.
  SceneObject* otherObject = nullptr;
  /// World point of the deepest touching manifold point, between the surfaces.
  glm::vec3 point{0.0f};
  /// World unit normal pointing from the other collider toward this one
  /// (the way this side is pushed).
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  /// This side's velocity at `point` minus the other side's, in world units/s,
  /// as they came together (before the solver slowed them).
  glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine
