#pragma once

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class SceneObject;

/// Position, rotation and scale of a scene object, and its place in the tree.
///
/// Conventions, used everywhere (content, poses, props): Y is up; forward is
/// local +Z, right +X, up +Y. Euler angles are degrees applied Z, then X, then
/// Y about fixed axes (q = qY * qX * qZ) and read back each in [0, 360).
/// World values are cached: a read after a write recomputes them from the
/// parent chain once, and a write to a transform (or a new parent) marks it
/// and everything below it stale. Cached or not, a read gives the same bits.
class Transform final : public Object {
 public:
  explicit Transform(SceneObject& owner) : object_(&owner) {}

  const std::shared_ptr<void>& Life() const override;
  SceneObject& GetSceneObject() const { return *object_; }

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Invalidate();
  }
  const glm::quat& LocalRotation() const { return localRotation_; }
  /// Renormalises only a quaternion that is off unit length, so a rotation
  /// read from another transform (a copy) is kept to the bit.
  void SetLocalRotation(const glm::quat& q) {
    const float lengthSquared = glm::dot(q, q);
    localRotation_ = std::abs(lengthSquared - 1.0f) < 1e-6f ? q : glm::normalize(q);
    Invalidate();
  }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Invalidate();
  }
  /// World scale as the product of the chain's scales (exact without skew).
  glm::vec3 LossyScale() const;

  void SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);

  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

  const glm::mat4& LocalToWorld() const {
    if (stale_) Refresh();
    return world_;
  }
  const glm::mat4& WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
  }
  /// Whether the cached world pose must be recomputed at the next read (tests).
  bool WorldPoseStale() const { return stale_; }

  /// Change stamps: every write to a transform (local pose, scale, parent)
  /// takes the next value of one counter shared by all transforms. A reader
  /// that keeps the stamp it last looked at knows, by ChangedSince, whether
  /// the world pose may have moved since: a write here or anywhere above.
  static uint64_t CurrentStamp() { return stampCounter_; }
  bool ChangedSince(uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_) {
      if (t->changeStamp_ > stamp) return true;
    }
    return false;
  }

  Transform* Parent() const { return parent_; }
  /// Moves this transform under `parent` (null: the scene root), appended last.
  /// With `keepWorld` the world pose is kept and the local one recomputed.
  /// Moved under an object destroyed this frame, it is destroyed with it.
  void SetParent(Transform* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* Child(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int SiblingIndex() const;
  /// Moves this transform to `index` among its siblings (clamped to the ends).
  void SetSiblingIndex(int index);
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;
  /// A direct or deeper child by a path of names ("Arm/Hand"); null if none.
  Transform* Find(std::string_view path) const;

 private:
  friend class Scene;
  /// Marks this transform and its subtree stale. A stale transform's whole
  /// subtree is stale too (a read refreshes ancestors only), so the walk
  /// stops at a transform that already is.
  void Invalidate() {
    changeStamp_ = ++stampCounter_;
    if (!stale_) InvalidateSubtree();
  }
  void InvalidateSubtree();
  void Refresh() const;

  static inline uint64_t stampCounter_ = 0;

  SceneObject* object_;
  Transform* parent_ = nullptr;
  uint64_t changeStamp_ = ++stampCounter_;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // The cache: world matrix, rotation and scale composed from the parent's.
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 worldInverse_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  mutable bool stale_ = true;
  mutable bool inverseStale_ = true;
};

/// Degrees (Z, then X, then Y about fixed axes) to a rotation.
glm::quat EulerToQuat(const glm::vec3& degrees);
/// A rotation back to degrees, each in [0, 360); at the poles z is 0.
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
