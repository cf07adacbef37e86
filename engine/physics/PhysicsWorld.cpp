#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/SpringJoint.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Scene.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace physics_detail {

namespace {

void PreTickCallback(btDynamicsWorld* world, btScalar seconds) {
  static_cast<WorldImpl*>(world->getWorldUserInfo())->PreTick(seconds);
}

}  // namespace

ColliderState* Proxy::ColliderAt(int index) const {
  if (kind != Kind::Body) return collider;
  const auto& solids = body->solids;
  if (solids.size() == 1) return solids[0];
  if (index >= 0 && index < static_cast<int>(solids.size())) return solids[static_cast<size_t>(index)];
  return nullptr;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
  if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const auto* a = static_cast<const Proxy*>(o0->getUserPointer());
  const auto* b = static_cast<const Proxy*>(o1->getUserPointer());
  // A body's own triggers never meet the body or each other.
  if (a && b && a->body && a->body == b->body) return false;
  return true;
}

int BodyGroup(const BodyState& b) {
  if (b.solids.empty()) return 0;
  return b.body->IsKinematic() ? kGroupKinematic : kGroupDynamic;
}

int BodyMask(const BodyState& b) {
  if (b.solids.empty()) return 0;
  return b.body->IsKinematic() ? kMaskKinematic : kMaskDynamic;
}

WorldImpl::WorldImpl(PhysicsWorld& ownerWorld, Scene& ownerScene) : owner(ownerWorld), scene(ownerScene) {
  world.setGravity(ToBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setInternalTickCallback(PreTickCallback, this, true);
  // One substep per fixed step; rely on the deterministic solver order.
  world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Bullet's own 10 iterations. 20 were set when a let-go hand rang at its
  // joint limits and the character never came to rest; with the rest pose
  // and the joints' limit rows as they are now, the feel scripts settle every
  // drag with 10 (one foot drag takes a second longer, inside its five), and
  // the solver's work halves.
  world.getSolverInfo().m_numIterations = 10;
  // A body calm for one second falls asleep (Bullet waits two): a let-go
  // limb should come to rest soon after it stops, and the drag controller's
  // second pulse marks exactly that moment. Bullet keeps this as a global.
  gDeactivationTime = 1.0f;
  // Bounds are refreshed for what is awake; whatever moves while asleep (a
  // static collider, a teleported body) has its own refreshed where it moves.
  world.setForceUpdateAllAabbs(false);
  // Contact lists sized for a busy room from the start: a new peak of
  // manifold points (a prop tumbling onto the sleeper) would otherwise grow
  // them in the middle of a step.
  constexpr size_t kPairRoom = 256;
  touching.reserve(kPairRoom);
  approach.reserve(kPairRoom);
  scratchTouching.reserve(kPairRoom);
  scratchApproach.reserve(kPairRoom);
  sortScratchTouching.reserve(kPairRoom);
  sortScratchApproach.reserve(kPairRoom);
  scratchEvents.reserve(kPairRoom);
  sortScratchEvents.reserve(kPairRoom);
}

WorldImpl::~WorldImpl() {
  // Bullet's world touches every object still in it when it goes, so take
  // everything out first, and leave no component pointing at freed state.
  for (auto& j : joints) {
    DropConstraint(*j);
    j->joint->state_ = nullptr;
  }
  for (auto& b : bodies) {
    RemoveBodyFromWorld(*b);
    b->body->state_ = nullptr;
  }
  for (auto& c : colliders) {
    RemoveColliderObject(*c);
    c->collider->state_ = nullptr;
  }
}

BodyState* WorldImpl::StateOf(RigidBody* body) const { return body ? body->state_ : nullptr; }

ColliderState* WorldImpl::FindCollider(const Collider* c) const { return c ? c->state_ : nullptr; }

void WorldImpl::AddBody(RigidBody& body) {
  if (body.state_) return;
  auto state = std::make_unique<BodyState>();
  BodyState& b = *state;
  b.body = &body;
  b.id = nextId++;
  b.proxy.kind = Proxy::Kind::Body;
  b.proxy.body = &b;
  btRigidBody::btRigidBodyConstructionInfo info(std::max(body.Mass(), 1e-3f), nullptr, &b.empty);
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = 0.0f;
  // Below these (units/s, radians/s) for two seconds a body falls asleep.
  // Bullet's own 0.8 and 1.0 would freeze a slowly rolling ball mid-roll.
  info.m_linearSleepingThreshold = 0.15f;
  info.m_angularSleepingThreshold = 1.0f;
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserPointer(&b.proxy);
  b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  const Transform& t = body.GetTransform();
  b.syncedPosition = t.Position();
  b.syncedRotation = t.Rotation();
  b.rb->setWorldTransform(ToBt(b.syncedPosition, b.syncedRotation));
  b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
  if (!body.IsKinematic()) {
    b.rb->setLinearVelocity(ToBt(body.velocity_));
    b.rb->setAngularVelocity(ToBt(body.angularVelocity_));
  }
  body.state_ = &b;
  bodies.push_back(std::move(state));
  structureDirty = true;
}

void WorldImpl::RemoveBody(RigidBody& body) {
  BodyState* b = body.state_;
  if (!b) return;
  body.velocity_ = ToGlm(b->rb->getLinearVelocity());
  body.angularVelocity_ = ToGlm(b->rb->getAngularVelocity());
  DetachJointsFrom(*b);
  RemoveBodyFromWorld(*b);
  for (auto& c : colliders) {
    if (c->owner != b) continue;
    // Its shape was part of this body (or rode on it, for a trigger); it is
    // rebuilt for its new owner before the next step or query.
    RemoveColliderObject(*c);
    c->owner = nullptr;
    c->built = false;
  }
  std::erase(writeOrder, b);
  body.state_ = nullptr;
  std::erase_if(bodies, [b](const std::unique_ptr<BodyState>& s) { return s.get() == b; });
  structureDirty = true;
}

void WorldImpl::AddCollider(Collider& collider) {
  if (collider.state_) return;
  auto state = std::make_unique<ColliderState>();
  state->collider = &collider;
  state->id = nextId++;
  state->proxy.collider = state.get();
  collider.state_ = state.get();
  colliders.push_back(std::move(state));
  structureDirty = true;
}

void WorldImpl::RemoveCollider(Collider& collider) {
  ColliderState* c = collider.state_;
  if (!c) return;
  ErasePairsOf(*c);
  if (c->owner && !c->build.trigger && c->built) {
    // The body's shape holds this collider's: take the body out until rebuilt.
    DetachBody(*c->owner);
  }
  RemoveColliderObject(*c);
  c->owner = nullptr;
  collider.state_ = nullptr;
  std::erase_if(colliders, [c](const std::unique_ptr<ColliderState>& s) { return s.get() == c; });
  structureDirty = true;
}

void WorldImpl::AddJoint(Joint& joint) {
  if (joint.state_) return;
  auto state = std::make_unique<JointState>();
  state->joint = &joint;
  state->spring = dynamic_cast<SpringJoint*>(&joint);
  state->id = nextId++;
  joint.state_ = state.get();
  joints.push_back(std::move(state));
  // Its own body is looked up with the rest of the structure.
  structureDirty = true;
}

void WorldImpl::RemoveJoint(Joint& joint) {
  JointState* j = joint.state_;
  if (!j) return;
  DropConstraint(*j);
  joint.state_ = nullptr;
  std::erase_if(joints, [j](const std::unique_ptr<JointState>& s) { return s.get() == j; });
}

void WorldImpl::ForgetComponent(Component& component) {
  if (auto* body = dynamic_cast<RigidBody*>(&component)) RemoveBody(*body);
  if (auto* collider = dynamic_cast<Collider*>(&component)) RemoveCollider(*collider);
  if (auto* joint = dynamic_cast<Joint*>(&component)) RemoveJoint(*joint);
}

void WorldImpl::PreTick(float seconds) {
  // Our drag, v * 1 / (1 + drag * dt), instead of Bullet's (1 - d)^dt damping.
  for (auto& state : bodies) {
    BodyState& b = *state;
    if (!b.inWorld) continue;
    if (!b.Dynamic() || !b.rb->isActive()) {
      b.stepLinearVelocity = b.rb->getLinearVelocity();
      b.stepAngularVelocity = b.rb->getAngularVelocity();
      continue;
    }
    const float linear = 1.0f / (1.0f + b.body->Drag() * seconds);
    const float angular = 1.0f / (1.0f + b.body->AngularDrag() * seconds);
    b.rb->setLinearVelocity(b.rb->getLinearVelocity() * linear);
    b.rb->setAngularVelocity(b.rb->getAngularVelocity() * angular);
    b.stepLinearVelocity = b.rb->getLinearVelocity();
    b.stepAngularVelocity = b.rb->getAngularVelocity();
  }
  ApplySprings(seconds);
}

}  // namespace physics_detail

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), impl_(std::make_unique<physics_detail::WorldImpl>(*this, scene)) {
  scene.AddSystem(*this);
  scene.SetPhysics(this);
}

PhysicsWorld::~PhysicsWorld() {
  scene_.RemoveSystem(*this);
  if (scene_.Physics() == this) scene_.SetPhysics(nullptr);
}

glm::vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->gravity = gravity;
  impl_->world.setGravity(ToBt(gravity));
}

void PhysicsWorld::FixedStep(float seconds) {
  physics_detail::WorldImpl& w = *impl_;
  w.stepSeconds = seconds;
  w.Sync();
  // Exactly one Bullet substep of `seconds` (maxSubSteps 0: variable step).
  w.world.stepSimulation(seconds, 0, seconds);
  ++steps_;
  w.ProjectJoints();
  w.WriteBack();
  w.PollBrokenJoints();
  w.CollectAndSendEvents();
}

void PhysicsWorld::OnComponentDestroyed(Component& component) { impl_->ForgetComponent(component); }

void PhysicsWorld::OnParentChanged(SceneObject& /*object*/) {
  // Which body owns which collider, and the write-back order, may change.
  impl_->structureDirty = true;
}

void PhysicsWorld::Add(RigidBody& body) { impl_->AddBody(body); }
void PhysicsWorld::Remove(RigidBody& body) { impl_->RemoveBody(body); }
void PhysicsWorld::Add(Collider& collider) { impl_->AddCollider(collider); }
void PhysicsWorld::Remove(Collider& collider) { impl_->RemoveCollider(collider); }
void PhysicsWorld::Add(Joint& joint) { impl_->AddJoint(joint); }
void PhysicsWorld::Remove(Joint& joint) { impl_->RemoveJoint(joint); }

void PhysicsWorld::MarkDirty(RigidBody& body) {
  if (body.state_) body.state_->needsRebuild = true;
}

void PhysicsWorld::MarkDirty(Collider& collider) {
  if (collider.state_) collider.state_->built = false;
  impl_->structureDirty = true;
}

void PhysicsWorld::MarkDirty(Joint& joint) {
  if (!joint.state_) return;
  joint.state_->dirty = true;
  joint.state_->configured = false;
}

void PhysicsWorld::Flush() const {
  impl_->Sync();
  impl_->world.updateAabbs();
}

}  // namespace engine
