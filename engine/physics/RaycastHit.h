#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class RigidBody;

/// What a raycast found: the nearest accepted collider along the ray.
struct RaycastHit {
  /// World point where the ray meets the collider's surface.
  glm::vec3 point{0.0f};
  /// World surface normal at `point`, unit length, facing the ray's origin.
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  /// World units from the ray's origin to `point`.
  float distance = 0.0f;
  Collider* collider = nullptr;
  /// The body the collider belongs to, null for a static collider.
  RigidBody* rigidBody = nullptr;
  /// Texture coordinate of `point` on surfaces that have one (PlaneCollider);
  /// (0, 0) on primitives.
  glm::vec2 textureCoord{0.0f};
};

}  // namespace engine
