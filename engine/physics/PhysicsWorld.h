#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Ray.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Collider;
class Joint;
class RigidBody;
class Scene;

namespace physics_detail {
struct WorldImpl;
}

/// The scene's rigid-body world (Bullet underneath; nothing of Bullet shows
/// here). Bodies, colliders and joints join it from their OnEnable and leave
/// it from their OnDisable.
///
/// One fixed step, in order:
///  1. structure changes (new or removed bodies and colliders, kinematic,
///     gravity or trigger flags, shape sizes, re-parenting) are applied;
///  2. transforms moved by game code are pushed: a body is teleported there
///     (a dynamic one keeps its velocity); a kinematic body's MovePosition/
///     MoveRotation target is a move instead, carried out during the step so
///     that it pushes what it meets;
///  3. one Bullet step of exactly `seconds`; before it our drag
///     (v *= 1 / (1 + drag * seconds)) and the spring joints' forces apply;
///  4. dynamic bodies write their pose back to their transforms, parents first;
///  5. joints whose constraint broke are destroyed as components;
///  6. trigger exits, trigger enters, then contact begins are sent, each in
///     the order of the colliders' creation.
/// Contacts and triggers are those the step's collision pass found (the
/// poses at the start of the step).
class PhysicsWorld final : public SceneSystem {
 public:
  /// Registers with `scene` as a system and as its physics.
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Scene& GetScene() const { return scene_; }

  /// World units/s², (0, -9.81, 0) by default.
  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);
  /// What QueryTriggers::UseGlobal means; true by default (queries hit triggers).
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  void FixedStep(float seconds) override;
  void OnComponentDestroyed(Component& component) override;
  void OnParentChanged(SceneObject& object) override;

  /// The nearest collider on a layer in `layerMask` (bit n = layer n) along
  /// the ray within `maxDistance`. A ray starting inside a collider does not
  /// hit that collider. Sees colliders added this frame.
  bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
               QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  /// Every collider overlapping the sphere, in creation order. With radius 0:
  /// the colliders containing `center` (surface included).
  std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, int layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal) const;

  /// Fixed steps run so far.
  long Steps() const { return steps_; }

  // Called by the physics components themselves (OnEnable/OnDisable and their
  // setters); game code does not call these.
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Joint& joint);
  void Remove(Joint& joint);
  /// Something about `body` changed that needs a rebuild (kinematic, mass, ...).
  void MarkDirty(RigidBody& body);
  /// A collider's shape, center or trigger flag changed.
  void MarkDirty(Collider& collider);
  /// A joint's connection or settings changed: rebuilt at the next step.
  void MarkDirty(Joint& joint);
  /// Applies pending structure changes now (queries and forces need them).
  void Flush() const;

  physics_detail::WorldImpl& Impl() const { return *impl_; }

 private:
  Scene& scene_;
  std::unique_ptr<physics_detail::WorldImpl> impl_;
  bool queriesHitTriggers_ = true;
  long steps_ = 0;
};

}  // namespace engine
