// Building Bullet objects from the components, and moving poses between the
// scene's transforms and the bodies.

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/StableSort.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/SceneObject.h"

namespace engine::physics_detail {

namespace {

// A PlaneCollider is a slab twice this thick (world units) lying under its
// surface: the slab's top face is the collider's y = 0.
constexpr float kPlaneHalfThickness = 0.05f;
// Bullet's default convex margin, reduced for small shapes so they keep their size.
constexpr float kDefaultMargin = 0.04f;
constexpr float kSmallest = 1e-4f;
/// How far a body's child collider may seem to move (m; 1 - |cos| of half the
/// turn) before it counts as moved: above float rounding of a world round trip.
constexpr float kPoseNoiseDistance = 1e-5f;
constexpr float kPoseNoiseTurn = 1e-6f;

bool SameShape(const Collider::Shape& a, const Collider::Shape& b) {
  return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height &&
         a.direction == b.direction;
}

bool IsIdentity(const btTransform& t) {
  return t.getOrigin() == btVector3(0, 0, 0) && t.getBasis() == btMatrix3x3::getIdentity();
}

std::unique_ptr<btCollisionShape> MakeBox(const glm::vec3& half) {
  const glm::vec3 h = glm::max(half, glm::vec3(kSmallest));
  auto box = std::make_unique<btBoxShape>(ToBt(h));
  box->setMargin(std::min(kDefaultMargin, 0.2f * std::min({h.x, h.y, h.z})));
  return box;
}

}  // namespace

ColliderBuild WorldImpl::MeasureCollider(const ColliderState& c) const {
  const Collider& collider = *c.collider;
  const Transform& t = collider.GetTransform();
  ColliderBuild m;
  m.trigger = collider.IsTrigger();
  m.shape = collider.GetShape();
  m.center = collider.Center();
  m.scale = t.LossyScale();
  const glm::vec3 offset = m.center * m.scale;
  if (c.owner) {
    const Transform& bodyTransform = c.owner->body->GetTransform();
    if (&bodyTransform == &t) {
      // The common case (a bone's own capsule): no parent chain to walk.
      m.position = offset;
      return m;
    }
    const glm::quat inverse = glm::conjugate(bodyTransform.Rotation());
    const glm::quat rotation = t.Rotation();
    m.position = inverse * (t.Position() + rotation * offset - bodyTransform.Position());
    m.rotation = inverse * rotation;
    return m;
  }
  m.rotation = t.Rotation();
  m.position = t.Position() + m.rotation * offset;
  return m;
}

void WorldImpl::BuildColliderShape(ColliderState& c) {
  const ColliderBuild& b = c.build;
  const glm::vec3 s = glm::abs(b.scale);
  const Collider::Shape& shape = b.shape;
  btTransform shapeOffset = btTransform::getIdentity();
  switch (shape.kind) {
    case Collider::Shape::Kind::Box:
      c.shape = MakeBox(0.5f * shape.size * s);
      break;
    case Collider::Shape::Kind::Sphere: {
      const float radius = std::max(std::abs(shape.radius) * std::max({s.x, s.y, s.z}), kSmallest);
      c.shape = std::make_unique<btSphereShape>(radius);
      break;
    }
    case Collider::Shape::Kind::Capsule: {
      const int axis = shape.direction;
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float radius = std::max(std::abs(shape.radius) * across, kSmallest);
      const float cylinder = std::max(std::abs(shape.height) * s[axis] - 2.0f * radius, 0.0f);
      if (axis == 0) {
        c.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      } else if (axis == 2) {
        c.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      } else {
        c.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      }
      break;
    }
    case Collider::Shape::Kind::Plane:
      c.shape = MakeBox(glm::vec3(0.5f * shape.size.x * s.x, kPlaneHalfThickness, 0.5f * shape.size.z * s.z));
      shapeOffset.setOrigin(btVector3(0, -kPlaneHalfThickness, 0));
      break;
  }
  c.local = ToBt(b.position, b.rotation) * shapeOffset;
}

btTransform WorldImpl::ColliderWorldTransform(const ColliderState& c) const {
  if (c.owner) return c.owner->rb->getWorldTransform() * c.local;
  return c.local;
}

void WorldImpl::PlaceColliderObject(ColliderState& c) {
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  c.proxy.kind = c.build.trigger ? Proxy::Kind::Trigger : Proxy::Kind::Static;
  c.proxy.body = c.owner;
  c.proxy.collider = &c;
  c.object->setUserPointer(&c.proxy);
  if (c.build.trigger) {
    c.object->setCollisionFlags(c.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  c.object->setWorldTransform(ColliderWorldTransform(c));
  int group = kGroupStatic;
  int mask = kMaskStatic;
  if (c.build.trigger) {
    group = c.owner ? kGroupBodyTrigger : kGroupStaticTrigger;
    mask = c.owner ? kMaskBodyTrigger : kMaskStaticTrigger;
  }
  world.addCollisionObject(c.object.get(), group, mask);
  // A static solid sleeps, as Bullet's own static bodies do: Bullet then
  // skips its pairs with sleeping bodies (a resting scene costs next to
  // nothing), while anything awake still meets it.
  if (!c.owner && !c.build.trigger) c.object->setActivationState(ISLAND_SLEEPING);
  c.objectInWorld = true;
}

void WorldImpl::RemoveColliderObject(ColliderState& c) {
  if (c.object && c.objectInWorld) world.removeCollisionObject(c.object.get());
  c.objectInWorld = false;
  c.object.reset();
}

void WorldImpl::RemoveBodyFromWorld(BodyState& b) {
  if (!b.inWorld) return;
  DetachJointsFrom(b);
  world.removeRigidBody(b.rb.get());
  b.inWorld = false;
  b.needsRebuild = true;
}

void WorldImpl::DetachBody(BodyState& b) {
  RemoveBodyFromWorld(b);
  b.rb->setCollisionShape(&b.empty);
  b.compound.reset();
  b.solids.clear();
  b.needsRebuild = true;
}

void WorldImpl::ResolveStructure() {
  structureDirty = false;
  for (auto& state : colliders) {
    ColliderState& c = *state;
    BodyState* found = StateOf(c.collider->AttachedRigidBody());
    if (found == c.owner) continue;
    if (c.owner) DetachBody(*c.owner);
    if (found) DetachBody(*found);
    c.owner = found;
    c.built = false;
  }
  // Which body a joint's object has changes only with the structure.
  for (auto& j : joints) j->own = j->joint->GetSceneObject().GetComponent<RigidBody>();
  writeOrder.clear();
  for (auto& b : bodies) {
    b->depth = 0;
    for (const Transform* t = b->body->GetTransform().Parent(); t; t = t->Parent()) ++b->depth;
    writeOrder.push_back(b.get());
  }
  StableSort(writeOrder, sortScratchWriteOrder, [](const BodyState* a, const BodyState* b) { return a->depth < b->depth; });
  // By transform, for the look-ups up each body's chain: a sorted vector
  // kept between calls, since props that re-parent bodies make this run
  // often and a map would allocate a node per body each time.
  byTransform.clear();
  for (BodyState* b : writeOrder) byTransform.emplace_back(&b->body->GetTransform(), b);
  std::sort(byTransform.begin(), byTransform.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (BodyState* b : writeOrder) {
    b->parentBody = nullptr;
    b->ancestorBody = nullptr;
    for (const Transform* t = b->body->GetTransform().Parent(); t && !b->ancestorBody; t = t->Parent()) {
      const auto found = std::lower_bound(byTransform.begin(), byTransform.end(), t,
                                          [](const auto& entry, const Transform* key) { return entry.first < key; });
      if (found != byTransform.end() && found->first == t) b->ancestorBody = found->second;
    }
    if (b->ancestorBody && &b->ancestorBody->body->GetTransform() == b->body->GetTransform().Parent()) {
      b->parentBody = b->ancestorBody;
    }
  }
}

void WorldImpl::CheckColliders() {
  for (auto& state : colliders) {
    ColliderState& c = *state;
    // Nothing it is measured from changed: a resting scene skips them all.
    if (c.built && c.measuredStamp != 0 && c.measuredChanges == c.collider->Changes() &&
        !c.collider->GetTransform().ChangedSince(c.measuredStamp)) {
      continue;
    }
    c.measuredStamp = Transform::CurrentStamp();
    c.measuredChanges = c.collider->Changes();
    const ColliderBuild m = MeasureCollider(c);
    const ColliderBuild& b = c.build;
    const bool geometry = !c.built || m.trigger != b.trigger || !SameShape(m.shape, b.shape) || m.center != b.center ||
                          m.scale != b.scale;
    if (geometry) {
      // The owner's compound may hold the old shape: out with the body first.
      if (c.owner) DetachBody(*c.owner);
      RemoveColliderObject(c);
      c.build = m;
      BuildColliderShape(c);
      c.built = true;
      if (!c.owner || m.trigger) PlaceColliderObject(c);
      continue;
    }
    if (m.position == b.position && m.rotation == b.rotation) continue;
    // A body's child pose is measured back from world transforms that the step
    // itself moved: rounding noise, not a move, and rebuilding the compound for
    // it would wake the body every step so it never sleeps.
    if (c.owner && glm::distance(m.position, b.position) < kPoseNoiseDistance &&
        1.0f - std::abs(glm::dot(m.rotation, b.rotation)) < kPoseNoiseTurn) {
      continue;
    }
    // Moved by game code: a static collider goes there, a body's solid child
    // means a new compound, a body's trigger follows in PushTransforms.
    const btTransform oldLocal = c.local;
    c.build.position = m.position;
    c.build.rotation = m.rotation;
    btTransform shapeOffset = b.shape.kind == Collider::Shape::Kind::Plane
                                  ? btTransform(btQuaternion::getIdentity(), btVector3(0, -kPlaneHalfThickness, 0))
                                  : btTransform::getIdentity();
    c.local = ToBt(c.build.position, c.build.rotation) * shapeOffset;
    if (!c.owner) {
      c.object->setWorldTransform(c.local);
      // Asleep, its bounds are not refreshed by the step.
      world.updateSingleAabb(c.object.get());
    } else if (!c.build.trigger && !(oldLocal == c.local)) {
      DetachBody(*c.owner);
    }
  }
}

void WorldImpl::ApplyBodySettings(BodyState& b) {
  RigidBody& body = *b.body;
  btRigidBody& rb = *b.rb;
  const bool kinematic = body.IsKinematic();
  const float mass = std::max(body.Mass(), 1e-3f);
  rb.setLinearFactor(ToBt(RigidBodyConstraints::LinearFactor(body.Constraints())));
  rb.setAngularFactor(ToBt(RigidBodyConstraints::AngularFactor(body.Constraints())));
  if (kinematic) {
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    // Bullet marks a massless body static; a kinematic one must not be, or
    // the world files it with the static objects and puts it to sleep.
    rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                         ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    if (rb.getCollisionShape() == &b.empty) {
      // No shape: a 0.1-unit solid ball's inertia, so torques stay finite.
      inertia.setValue(0.004f * mass, 0.004f * mass, 0.004f * mass);
    } else {
      rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    rb.setMassProps(mass, inertia);
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  rb.updateInertiaTensor();
  rb.setGravity(body.UseGravity() && !kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
  b.builtMass = body.Mass();
  b.builtGravity = body.UseGravity();
  b.builtConstraints = body.Constraints();
  b.builtGravityVector = gravity;
}

void WorldImpl::RebuildBody(BodyState& b) {
  RemoveBodyFromWorld(b);
  b.rb->setCollisionShape(&b.empty);
  b.compound.reset();
  b.solids.clear();
  for (auto& c : colliders) {
    if (c->owner == &b && c->built && !c->build.trigger) b.solids.push_back(c.get());
  }
  if (b.solids.size() == 1 && IsIdentity(b.solids[0]->local)) {
    // One shape at the body's origin: no compound, as a bare Bullet body would be.
    b.rb->setCollisionShape(b.solids[0]->shape.get());
  } else if (!b.solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (ColliderState* c : b.solids) b.compound->addChildShape(c->local, c->shape.get());
    b.rb->setCollisionShape(b.compound.get());
  }
  const bool kinematic = b.body->IsKinematic();
  const bool wasKinematic = b.builtKinematic;
  ApplyBodySettings(b);
  if (kinematic) {
    // Allowed to rest: Bullet puts a kinematic body that has not moved for a
    // while to sleep, and an awake one keeps everything touching it awake
    // (a ragdoll lying on a bed would never rest). Every move wakes it (Sync).
    b.rb->forceActivationState(ACTIVE_TAG);
    b.rb->setDeactivationTime(0.0f);
  } else {
    if (wasKinematic) {
      // A kinematic body's velocity is Bullet's estimate of its motion; the
      // released body starts from rest.
      b.rb->setLinearVelocity(btVector3(0, 0, 0));
      b.rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    b.rb->forceActivationState(ACTIVE_TAG);
    b.rb->setDeactivationTime(0.0f);
  }
  b.builtKinematic = kinematic;
  b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
  world.addRigidBody(b.rb.get(), BodyGroup(b), BodyMask(b));
  b.inWorld = true;
  b.needsRebuild = false;
  for (auto& c : colliders) {
    if (c->owner == &b && c->object) c->object->setWorldTransform(ColliderWorldTransform(*c));
  }
}

void WorldImpl::Sync() {
  if (structureDirty) ResolveStructure();
  CheckColliders();
  for (auto& state : bodies) {
    BodyState& b = *state;
    if (b.inWorld && b.builtKinematic != b.body->IsKinematic()) b.needsRebuild = true;
    if (b.needsRebuild || !b.inWorld) {
      RebuildBody(b);
    } else if (b.builtMass != b.body->Mass() || b.builtGravity != b.body->UseGravity() ||
               b.builtConstraints != b.body->Constraints() || b.builtGravityVector != gravity) {
      ApplyBodySettings(b);
      if (b.Dynamic()) b.rb->activate(true);
    }
  }
  PushTransforms();
  SyncJoints();
}

void WorldImpl::ComposePose(BodyState& b) {
  const Transform& t = b.body->GetTransform();
  b.composedStamp = Transform::CurrentStamp();
  const Transform* parent = t.Parent();
  if (b.parentBody) {
    b.parentPosition = b.parentBody->worldPosition;
    b.parentRotation = b.parentBody->worldRotation;
    b.parentScale = b.parentBody->worldScale;
  } else if (parent) {
    b.parentPosition = parent->Position();
    b.parentRotation = parent->Rotation();
    b.parentScale = parent->LossyScale();
  } else {
    b.worldPosition = t.LocalPosition();
    b.worldRotation = t.LocalRotation();
    b.worldScale = t.LocalScale();
    return;
  }
  b.worldPosition = b.parentPosition + b.parentRotation * (b.parentScale * t.LocalPosition());
  b.worldRotation = glm::normalize(b.parentRotation * t.LocalRotation());
  b.worldScale = b.parentScale * t.LocalScale();
}

void WorldImpl::PushTransforms() {
  for (BodyState* state : writeOrder) {
    BodyState& b = *state;
    // Composed from transforms none of which changed since: still what it was.
    if (b.composedStamp == 0 || b.body->GetTransform().ChangedSince(b.composedStamp)) ComposePose(b);
    if (!b.inWorld) continue;
    const glm::vec3 position = b.worldPosition;
    const glm::quat rotation = b.worldRotation;
    const bool moved = position != b.syncedPosition || rotation != b.syncedRotation;
    if (moved || b.hasMovePosition || b.hasMoveRotation) {
      btTransform target = b.rb->getWorldTransform();
      if (moved) {
        target = ToBt(position, rotation);
        b.syncedPosition = position;
        b.syncedRotation = rotation;
      }
      if (b.hasMovePosition) target.setOrigin(ToBt(b.movePosition));
      if (b.hasMoveRotation) target.setRotation(ToBt(b.moveRotation));
      if (b.Dynamic()) {
        // Teleport: no sweep, velocity kept.
        b.rb->setCenterOfMassTransform(target);
        b.rb->activate(true);
        world.updateSingleAabb(b.rb.get());
        b.hasMovePosition = b.hasMoveRotation = false;
      } else {
        // Kinematic. A transform written by game code is a teleport (no
        // velocity: a drag anchor jumping to a new touch must not kick its
        // spring). A MovePosition/MoveRotation target is a move: Bullet
        // derives the velocity from the old pose during the step, so the body
        // pushes what it meets; the target is written back after the step.
        if (moved) b.rb->setInterpolationWorldTransform(ToBt(position, rotation));
        b.rb->setWorldTransform(target);
        b.rb->activate(true);
        if (moved && !b.hasMovePosition && !b.hasMoveRotation) b.rb->setInterpolationWorldTransform(target);
      }
    }
  }
  for (auto& state : colliders) {
    ColliderState& c = *state;
    if (c.owner && c.object && c.owner->inWorld) c.object->setWorldTransform(ColliderWorldTransform(c));
  }
}

void WorldImpl::WriteBack() {
  for (BodyState* b : writeOrder) {
    Transform& t = b->body->GetTransform();
    b->written = false;
    if (b->inWorld && b->Dynamic() && !b->rb->isActive() && !b->hasMovePosition && !b->hasMoveRotation) {
      // Asleep, the body has not moved; nor has its transform, unless
      // something above it moved (then the body's world pose is what must
      // be kept, and it is written like an awake one). The pose
      // PushTransforms composed before the step still holds unless a body
      // above was written since.
      if (!b->ancestorBody || !b->ancestorBody->written) continue;
      ComposePose(*b);
      if (b->worldPosition == b->syncedPosition && b->worldRotation == b->syncedRotation) continue;
    }
    const bool write = b->inWorld && (b->Dynamic() || b->hasMovePosition || b->hasMoveRotation);
    if (!write) {
      // Not moved by the physics, but maybe by a parent that was.
      ComposePose(*b);
      continue;
    }
    if (b->parentBody) {
      b->parentPosition = b->parentBody->worldPosition;
      b->parentRotation = b->parentBody->worldRotation;
      b->parentScale = b->parentBody->worldScale;
    }
    // Parents are written first, so the parent pose is the new one.
    const btTransform& pose = b->rb->getWorldTransform();
    const glm::vec3 position = ToGlm(pose.getOrigin());
    const glm::quat rotation = glm::normalize(ToGlm(pose.getRotation()));
    if (t.Parent()) {
      const glm::quat inverse = glm::conjugate(b->parentRotation);
      glm::vec3 local = inverse * (position - b->parentPosition);
      for (int axis = 0; axis < 3; ++axis) {
        if (b->parentScale[axis] != 0.0f) local[axis] /= b->parentScale[axis];
      }
      t.SetLocalPosition(local);
      t.SetLocalRotation(inverse * rotation);
    } else {
      t.SetLocalPosition(position);
      t.SetLocalRotation(rotation);
    }
    b->written = true;
    // What the next step's check will compose, so only game code's writes count as moves.
    ComposePose(*b);
    b->syncedPosition = b->worldPosition;
    b->syncedRotation = b->worldRotation;
    b->hasMovePosition = b->hasMoveRotation = false;
  }
}

}  // namespace engine::physics_detail
