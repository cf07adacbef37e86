#pragma once

// Private to engine/physics: the Bullet side of PhysicsWorld. Never include
// this from a public header or from game code.

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {
class PhysicsWorld;
class Scene;
class SpringJoint;
}  // namespace engine

namespace engine::physics_detail {

struct BodyState;
struct ColliderState;

// Collision filter groups. Contacts need a dynamic side; trigger events need
// a side with a body (kinematic or dynamic); static never meets static.
inline constexpr int kGroupStatic = 1;
inline constexpr int kGroupDynamic = 2;
inline constexpr int kGroupKinematic = 4;
inline constexpr int kGroupStaticTrigger = 8;
inline constexpr int kGroupBodyTrigger = 16;
inline constexpr int kMaskStatic = kGroupDynamic | kGroupBodyTrigger;
inline constexpr int kMaskDynamic =
    kGroupStatic | kGroupDynamic | kGroupKinematic | kGroupStaticTrigger | kGroupBodyTrigger;
inline constexpr int kMaskKinematic = kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
inline constexpr int kMaskStaticTrigger = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
inline constexpr int kMaskBodyTrigger = kMaskDynamic;

/// What a Bullet collision object stands for (its user pointer).
struct Proxy {
  enum class Kind { Body, Static, Trigger };
  Kind kind = Kind::Static;
  /// The body a Body proxy is, or the body a Trigger proxy rides on.
  BodyState* body = nullptr;
  /// Static and Trigger proxies: their one collider.
  ColliderState* collider = nullptr;

  /// The collider behind a shape index reported by Bullet (compound child
  /// index, or -1 for a single shape).
  ColliderState* ColliderAt(int index) const;
};

/// The geometry a collider was last built with (compared every step).
struct ColliderBuild {
  bool trigger = false;
  Collider::Shape shape;
  glm::vec3 center{0.0f};
  glm::vec3 scale{1.0f};
  /// Relative to the owner body's frame, or world for a static collider.
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ColliderState {
  Collider* collider = nullptr;
  uint64_t id = 0;
  /// The transform stamp and the collider's change count when last measured
  /// (0: never): while neither moved, measuring again would find the same.
  uint64_t measuredStamp = 0;
  uint32_t measuredChanges = 0;
  /// The body it belongs to (resolved when the structure changes), or null.
  BodyState* owner = nullptr;
  bool built = false;
  ColliderBuild build;
  std::unique_ptr<btCollisionShape> shape;
  /// Static solids and triggers have their own collision object.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
  Proxy proxy;
  /// Shape frame relative to the owner body (triggers on a body, compound children).
  btTransform local = btTransform::getIdentity();
};

struct JointState;

struct BodyState {
  RigidBody* body = nullptr;
  uint64_t id = 0;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  /// Solid colliders in the body's shape, in collider order (compound child order).
  std::vector<ColliderState*> solids;
  Proxy proxy;
  bool inWorld = false;
  bool needsRebuild = true;
  /// Settings the Bullet body carries now.
  bool builtKinematic = false;
  bool builtGravity = true;
  float builtMass = 1.0f;
  int builtConstraints = 0;
  glm::vec3 builtGravityVector{0.0f};
  /// The transform stamp when worldPosition... were last composed (0:
  /// never): while no transform up the chain changed they still hold.
  uint64_t composedStamp = 0;
  /// The transform's world pose when last pushed or written back.
  glm::vec3 syncedPosition{0.0f};
  glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  glm::vec3 movePosition{0.0f};
  glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  /// Hierarchy depth, for writing parents before children.
  int depth = 0;
  /// Joint projection: already placed this step, so joints lead away from it.
  bool projectionHeld = false;
  /// The body on the direct parent object, if any (it comes first in writeOrder).
  BodyState* parentBody = nullptr;
  /// The nearest body above it (on the parent or further up), if any.
  BodyState* ancestorBody = nullptr;
  /// Written back to its transform in the current WriteBack pass.
  bool written = false;
  /// The object's world pose and the parent's, as composed in the current
  /// pass from local poses: one multiply per bone, and no refresh of the
  /// transforms' caches in the middle of writing them back.
  glm::vec3 worldPosition{0.0f};
  glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 worldScale{1.0f};
  glm::vec3 parentPosition{0.0f};
  glm::quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 parentScale{1.0f};
  /// Velocities as the step began (contacts report the approach, not the
  /// solver's answer to it).
  btVector3 stepLinearVelocity{0, 0, 0};
  btVector3 stepAngularVelocity{0, 0, 0};

  bool Dynamic() const { return !body->IsKinematic(); }
  btTransform Pose() const { return rb->getWorldTransform(); }
};

struct JointState {
  Joint* joint = nullptr;
  /// The joint as a spring joint (our own force), or null: fixed at creation.
  SpringJoint* spring = nullptr;
  /// The body on the joint's own object, found again whenever the structure changes.
  RigidBody* own = nullptr;
  uint64_t id = 0;
  std::unique_ptr<btTypedConstraint> constraint;
  /// Connected bodies as built; `b` null with `connected` means the world.
  BodyState* a = nullptr;
  BodyState* b = nullptr;
  bool connected = false;
  bool dirty = true;
  /// Anchor frames as configured at connect time (a's frame, b's or world frame).
  bool configured = false;
  RigidBody* configuredOwn = nullptr;
  RigidBody* configuredOther = nullptr;
  btTransform frameA = btTransform::getIdentity();
  btTransform frameB = btTransform::getIdentity();
  /// Bodies told to ignore each other, undone when the joint goes.
  btRigidBody* ignoredA = nullptr;
  btRigidBody* ignoredB = nullptr;
  /// Joint projection: handled this step (or not a candidate).
  bool projected = false;
};

/// A touching collider pair, keyed by the two collider ids (smaller first).
struct PairState {
  ColliderState* first = nullptr;
  ColliderState* second = nullptr;
  bool trigger = false;
  /// From `first`'s side.
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 relativeVelocity{0.0f};
  float distance = 0.0f;
};
using PairKey = std::pair<uint64_t, uint64_t>;

/// A trigger or contact event waiting to be sent after a step.
struct PhysicsEvent {
  enum class Kind { TriggerExit, TriggerEnter, Contact };
  Kind kind = Kind::Contact;
  PairState pair;
  // The colliders as handles: callbacks may remove either before its turn.
  Collider* first = nullptr;
  Collider* second = nullptr;
  std::weak_ptr<void> firstLife;
  std::weak_ptr<void> secondLife;
};

/// Rejects pairs the groups exclude and pairs within one body.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// The Bullet world and every runtime-side record. Vectors keep creation
/// order: Bullet is deterministic for the same insertion order, and events
/// go out in collider order.
/// Bullet's world, but a sleeping body is neither damped nor has its motion
/// predicted every step: asleep, it has no velocity to damp (Bullet zeroes it
/// when the island sleeps; our bodies carry no Bullet damping, the drag is
/// ours and skips sleepers too), and the predicted pose of a body that is not
/// integrated is read by nothing until it wakes, when the next step predicts
/// it again. A crowd of sleepers then costs nothing here.
/// When no body at all is awake, the islands and the solver are left out too:
/// Bullet rebuilds the islands from scratch every step and solves only awake
/// ones, so with none awake the step would change nothing there (static
/// solids never wake a sleeper; a moved kinematic body or a touched sleeper
/// is woken before the step, and then the whole step runs).
class SleepAwareWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  /// Whether the last step found a body awake (and so built and solved islands).
  bool SolvedLastStep() const { return anyAwake_; }

 protected:
  void calculateSimulationIslands() override {
    anyAwake_ = false;
    for (int i = 0; i < m_nonStaticRigidBodies.size() && !anyAwake_; i++) {
      anyAwake_ = m_nonStaticRigidBodies[i]->isActive();
    }
    if (anyAwake_) btDiscreteDynamicsWorld::calculateSimulationIslands();
  }
  void solveConstraints(btContactSolverInfo& solverInfo) override {
    if (anyAwake_) btDiscreteDynamicsWorld::solveConstraints(solverInfo);
  }

  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }

 private:
  bool anyAwake_ = true;
};

struct WorldImpl {
  WorldImpl(PhysicsWorld& owner, Scene& scene);
  ~WorldImpl();

  PhysicsWorld& owner;
  Scene& scene;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SleepAwareWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  uint64_t nextId = 1;
  std::vector<std::unique_ptr<BodyState>> bodies;
  std::vector<std::unique_ptr<ColliderState>> colliders;
  std::vector<std::unique_ptr<JointState>> joints;
  /// Bodies in write-back order (depth, then creation).
  std::vector<BodyState*> writeOrder;
  std::vector<BodyState*> sortScratchWriteOrder;
  /// Bodies by their transform, sorted by address; rebuilt with the structure.
  std::vector<std::pair<const Transform*, BodyState*>> byTransform;
  bool structureDirty = false;
  /// Touching pairs after the last step, sorted by key.
  std::vector<std::pair<PairKey, PairState>> touching;
  /// Relative velocity of each pair with manifold points, from the step its
  /// first point appeared: the solver slows a body before it touches, so a
  /// contact reports the approach it came in with. Sorted by key.
  std::vector<std::pair<PairKey, glm::vec3>> approach;
  // Reused every step so that collecting and sending events allocates nothing.
  std::vector<std::pair<PairKey, PairState>> scratchTouching;
  std::vector<std::pair<PairKey, glm::vec3>> scratchApproach;
  std::vector<std::pair<PairKey, PairState>> sortScratchTouching;
  std::vector<std::pair<PairKey, glm::vec3>> sortScratchApproach;
  std::vector<PhysicsEvent> scratchEvents;
  std::vector<PhysicsEvent> sortScratchEvents;
  std::vector<std::pair<Component*, std::weak_ptr<void>>> listeners;
  float stepSeconds = 0.02f;

  // Registration.
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void ForgetComponent(Component& component);

  // Structure (WorldStructure.cpp).
  /// Everything a step or a query needs: structure, then transforms in.
  void Sync();
  void ResolveStructure();
  void CheckColliders();
  ColliderBuild MeasureCollider(const ColliderState& c) const;
  void BuildColliderShape(ColliderState& c);
  void PlaceColliderObject(ColliderState& c);
  void RemoveColliderObject(ColliderState& c);
  void RebuildBody(BodyState& b);
  void RemoveBodyFromWorld(BodyState& b);
  /// Out of the world with an empty shape, to be rebuilt before the next step.
  void DetachBody(BodyState& b);
  void ApplyBodySettings(BodyState& b);
  void PushTransforms();
  /// Fills b's parent and world pose for this pass (parents done first).
  void ComposePose(BodyState& b);
  void WriteBack();
  BodyState* StateOf(RigidBody* body) const;
  btTransform ColliderWorldTransform(const ColliderState& c) const;

  // Joints (WorldJoints.cpp).
  void SyncJoints();
  void DropConstraint(JointState& j);
  void ConnectJoint(JointState& j, BodyState* a, BodyState* b);
  void ApplySprings(float seconds);
  void PollBrokenJoints();
  /// After a step: pulls a body back toward an unbreakable joint's anchor
  /// where the solver left it further away than the projection tolerance.
  void ProjectJoints();
  void DetachJointsFrom(BodyState& b);

  // Stepping and events (PhysicsWorld.cpp, WorldEvents.cpp).
  void PreTick(float seconds);
  void CollectAndSendEvents();
  void ErasePairsOf(const ColliderState& c);

  ColliderState* FindCollider(const Collider* c) const;
};

/// Filter and group for a body in its current mode.
int BodyGroup(const BodyState& b);
int BodyMask(const BodyState& b);

}  // namespace engine::physics_detail
