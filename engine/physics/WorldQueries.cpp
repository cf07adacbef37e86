// Raycasts and sphere overlaps: exact tests against each collider's
// primitive, over the colliders in creation order.

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/SceneObject.h"

namespace engine {

using physics_detail::ColliderState;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// Rays longer than this (world units) are cut; floats lose the centimetre beyond.
constexpr float kLongestRay = 1.0e5f;

// The layer is used as a bit position, so layer 3 passes only when the mask has bit 8 set. A
// trigger is refused before its layer is looked at, unless the query asked for triggers.
bool Accepts(const ColliderState& c, int layerMask, bool hitTriggers) {
  if (c.build.trigger && !hitTriggers) return false;
  const int layer = c.collider->GetSceneObject().Layer();
  return (layerMask & (1 << layer)) != 0;
}

/// Where a ray (in the shape's frame, unit direction) enters a shape: the
/// distance along it and the outward normal there. A ray starting inside
/// finds nothing, as with common engines.
struct Entry {
  // Poses here only rotate and translate, so a distance measured in the shape's frame is the same
  // in the world and can be compared between colliders.
  float distance;
  // In the shape's frame when it leaves the Enter functions; Raycast turns it into the world
  // before keeping it.
  btVector3 normal;
};

// Solves |o + direction * t| = radius for the nearer root. The direction must be unit length,
// which drops the leading coefficient. From (0, 0, -5) along +z at radius 1: b = -5, c = 24,
// discriminant 1, so t = 4 and the normal is (0, 0, -1).
std::optional<Entry> EnterSphere(const btVector3& origin, const btVector3& direction, float radius,
                                 const btVector3& centre = btVector3(0, 0, 0)) {
  const btVector3 o = origin - centre;
  const float c = o.length2() - radius * radius;
  if (c <= 0.0f) return std::nullopt;
  const float b = o.dot(direction);
  const float discriminant = b * b - c;
  // The start is known to be outside here, so b > 0 means the ray is heading away; otherwise a
  // real root cannot be negative.
  if (b > 0.0f || discriminant < 0.0f) return std::nullopt;
  const float t = -b - std::sqrt(discriminant);
  return Entry{t, (o + direction * t) / radius};
}

// Clips the ray against three pairs of parallel faces: it is inside the box between the last entry
// and the first exit. With half extents of 1, from (-3, 0.5, 0) along +x, x gives 2 to 4, so the
// hit is at 2 with normal (-1, 0, 0).
std::optional<Entry> EnterBox(const btVector3& origin, const btVector3& direction, const btVector3& half) {
  float nearest = -1e30f;
  float farthest = 1e30f;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them, and dividing would blow up: it lies
    // between them for its whole length or misses the box.
    if (std::abs(direction[i]) < 1e-9f) {
      if (std::abs(origin[i]) > half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-half[i] - origin[i]) / direction[i];
    float t2 = (half[i] - origin[i]) / direction[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > nearest) {
      nearest = t1;
      axis = i;
    }
    farthest = std::min(farthest, t2);
    if (nearest > farthest) return std::nullopt;
  }
  // A negative entry means the ray starts inside or the box is behind it. A start exactly on the
  // face being entered gives 0 and counts as a hit.
  if (axis < 0 || nearest < 0.0f) return std::nullopt;
  btVector3 normal(0, 0, 0);
  normal[axis] = direction[axis] > 0.0f ? -1.0f : 1.0f;
  return Entry{nearest, normal};
}

std::optional<Entry> EnterCapsule(const btVector3& origin, const btVector3& direction, int axis, float half,
                                  float radius) {
  btVector3 onAxis(0, 0, 0);
  onAxis[axis] = std::clamp(origin[axis], -half, half);
  // Measured from the nearest point of the core segment, so one test covers a start in the
  // cylinder or in either cap.
  if ((origin - onAxis).length2() <= radius * radius) return std::nullopt;
  std::optional<Entry> best;
  // The side: the infinite cylinder, kept where it lies between the caps.
  btVector3 o = origin;
  btVector3 d = direction;
  o[axis] = 0.0f;
  d[axis] = 0.0f;
  const float a = d.length2();
  // Along the axis there is no side to hit and a would be a zero divisor; the caps alone decide.
  if (a > 1e-12f) {
    const float b = o.dot(d);
    const float c = o.length2() - radius * radius;
    const float discriminant = b * b - a * c;
    if (discriminant >= 0.0f) {
      // With the axis component removed d is no longer unit length, hence the division by a; t is
      // still the distance along the full direction.
      const float t = (-b - std::sqrt(discriminant)) / a;
      const float along = origin[axis] + direction[axis] * t;
      if (t >= 0.0f && along >= -half && along <= half) best = Entry{t, (o + d * t) / radius};
    }
  }
  // Whole spheres will do for the caps: both lie within the capsule, so the part buried in the
  // cylinder is never reached before the true surface.
  for (float end : {-half, half}) {
    btVector3 centre(0, 0, 0);
    centre[axis] = end;
    if (auto cap = EnterSphere(origin, direction, radius, centre); cap && (!best || cap->distance < best->distance)) {
      best = cap;
    }
  }
  return best;
}

std::optional<Entry> EnterShape(const btCollisionShape& shape, const btVector3& origin, const btVector3& direction) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return EnterSphere(origin, direction, static_cast<const btSphereShape&>(shape).getRadius());
    case BOX_SHAPE_PROXYTYPE:
      return EnterBox(origin, direction, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      return EnterCapsule(origin, direction, capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius());
    }
    default:
      return std::nullopt;
  }
}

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
      // Per axis, how far the point is beyond the face, negative within. For half extents of 1,
      // (3, 0, 0) gives (2, -1, -1) and a distance of 2, while (0.5, 0, 0) gives (-0.5, -1, -1)
      // and -0.5, the nearest face.
      const btVector3 q = local.absolute() - half;
      const btVector3 outside(std::max(q.x(), 0.0f), std::max(q.y(), 0.0f), std::max(q.z(), 0.0f));
      return outside.length() + std::min(std::max({q.x(), q.y(), q.z()}), 0.0f);
    }
    default:
      return 1e30f;
  }
}

}  // namespace

// Keeps the nearest entry over all accepted colliders. On false, hit is left untouched.
bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                           QueryTriggers triggers) const {
  Flush();
  const bool hitTriggers = triggers == QueryTriggers::UseGlobal ? queriesHitTriggers_ : triggers == QueryTriggers::Collide;
  const float length = std::min(maxDistance, kLongestRay);
  // Written as a negation so that a NaN distance is refused too. An infinite one has already been
  // cut to kLongestRay.
  if (!(length > 0.0f) || glm::length(ray.direction) < 1e-6f) return false;
  const btVector3 origin = ToBt(ray.origin);
  const btVector3 direction = ToBt(glm::normalize(ray.direction));
  // Every shape is a primitive, so each test is exact; scenes hold tens of
  // colliders, so a scan in creation order is cheap and breaks ties stably.
  const ColliderState* best = nullptr;
  // Starting at the ray's length makes the range limit and the nearest-so-far test one comparison;
  // this normal is never reported.
  Entry bestEntry{length, btVector3(0, 1, 0)};
  for (const auto& state : impl_->colliders) {
    const ColliderState& c = *state;
    if (!c.built || !c.shape || !Accepts(c, layerMask, hitTriggers)) continue;
    if (c.owner && !c.owner->inWorld) continue;
    const btTransform pose = impl_->ColliderWorldTransform(c);
    const std::optional<Entry> entry =
        EnterShape(*c.shape, pose.invXform(origin), pose.getBasis().transpose() * direction);
    // A hit at exactly the full length counts, but on a tie between colliders the next line keeps
    // the earlier one.
    if (!entry || entry->distance > bestEntry.distance) continue;
    if (best && entry->distance == bestEntry.distance) continue;
    best = &c;
    bestEntry = {entry->distance, pose.getBasis() * entry->normal};
  }
  if (!best) return false;
  hit.distance = bestEntry.distance;
  hit.point = ToGlm(origin + direction * bestEntry.distance);
  hit.normal = glm::normalize(ToGlm(bestEntry.normal));
  hit.collider = best->collider;
  hit.rigidBody = best->owner ? best->owner->body : nullptr;
  // Needs hit.collider and hit.point, so it comes after both.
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
    // Negative inside the collider, so a sphere wholly within one still overlaps it. With a
    // positive radius, merely touching does not count.
    const float distance = SignedDistance(c, impl_->ColliderWorldTransform(c), point);
    // Radius 0 asks which colliders contain the point, surface included.
    if (radius > 0.0f ? distance < radius : distance <= 0.0f) out.push_back(c.collider);
  }
  return out;
}

}  // namespace engine
