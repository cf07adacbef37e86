// Raycasts (Bullet's ray test, filtered per collider) and sphere overlaps
// (exact distance tests over the colliders, in creation order).

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/SceneObject.h"

namespace engine {

using physics_detail::ColliderState;
using physics_detail::Proxy;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// Bullet's ray test loses precision far out; rays are cut here (world units).
constexpr float kLongestRay = 1.0e5f;

bool Accepts(const ColliderState& c, int layerMask, bool hitTriggers) {
  if (c.build.trigger && !hitTriggers) return false;
  const int layer = c.collider->GetSceneObject().Layer();
  return (layerMask & (1 << layer)) != 0;
}

class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(int layerMask, bool hitTriggers) : layerMask_(layerMask), hitTriggers_(hitTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* p = static_cast<const Proxy*>(object->getUserPointer());
    if (!p) return false;
    if (p->kind == Proxy::Kind::Body) return !p->body->solids.empty();
    return p->collider && Accepts(*p->collider, layerMask_, hitTriggers_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const auto* p = static_cast<const Proxy*>(result.m_collisionObject->getUserPointer());
    // A compound reports its child index as the triangle index.
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* c = p ? p->ColliderAt(index) : nullptr;
    if (!c || !Accepts(*c, layerMask_, hitTriggers_)) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    collider = c;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }

  ColliderState* collider = nullptr;
  btVector3 normal{0, 1, 0};

 private:
  int layerMask_;
  bool hitTriggers_;
};

/// Signed distance from `point` to the collider's surface (negative inside).
float SignedDistance(const ColliderState& c, const btTransform& pose, const btVector3& point) {
  const btVector3 local = pose.invXform(point);
  const btCollisionShape& shape = *c.shape;
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return local.length() - static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int axis = capsule.getUpAxis();
      const float half = capsule.getHalfHeight();
      btVector3 nearest(0, 0, 0);
      nearest[axis] = std::clamp(local[axis], -half, half);
      return (local - nearest).length() - capsule.getRadius();
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      const btVector3 q = local.absolute() - half;
      const btVector3 outside(std::max(q.x(), 0.0f), std::max(q.y(), 0.0f), std::max(q.z(), 0.0f));
      return outside.length() + std::min(std::max({q.x(), q.y(), q.z()}), 0.0f);
    }
    default:
      return 1e30f;
  }
}

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                           QueryTriggers triggers) const {
  Flush();
  const bool hitTriggers = triggers == QueryTriggers::UseGlobal ? queriesHitTriggers_ : triggers == QueryTriggers::Collide;
  const float length = std::clamp(maxDistance, 0.0f, kLongestRay);
  if (!(length > 0.0f)) return false;
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + ray.direction * length);
  RayCallback callback(layerMask, hitTriggers);
  impl_->world.rayTest(from, to, callback);
  if (!callback.collider) return false;
  const float fraction = callback.m_closestHitFraction;
  hit.point = ToGlm(from.lerp(to, fraction));
  hit.distance = fraction * length;
  btVector3 normal = callback.normal;
  if (normal.length2() > 0.0f) normal.normalize();
  hit.normal = ToGlm(normal);
  hit.collider = callback.collider->collider;
  hit.rigidBody = callback.collider->owner ? callback.collider->owner->body : nullptr;
  hit.textureCoord = hit.collider->TextureCoordAt(hit.point);
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, int layerMask,
                                                   QueryTriggers triggers) const {
  Flush();
  const bool hitTriggers = triggers == QueryTriggers::UseGlobal ? queriesHitTriggers_ : triggers == QueryTriggers::Collide;
  const btVector3 point = ToBt(center);
  std::vector<Collider*> out;
  for (const auto& state : impl_->colliders) {
    const ColliderState& c = *state;
    if (!c.built || !c.shape || !Accepts(c, layerMask, hitTriggers)) continue;
    if (c.owner && !c.owner->inWorld) continue;
    const float distance = SignedDistance(c, impl_->ColliderWorldTransform(c), point);
    // Radius 0 asks which colliders contain the point, surface included.
    if (radius > 0.0f ? distance < radius : distance <= 0.0f) out.push_back(c.collider);
  }
  return out;
}

}  // namespace engine
