#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // Rounding noise just below zero (-1e-6) would read 359.99999; content and
  // game code compare angles against thresholds, so such a value reads 0.
  constexpr float kSnap = 1e-4f;
  if (d >= 360.0f - kSnap) d = 0.0f;
  return d;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz, so m[1][2] (row 1, column 2) = -sin x.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  // atan2 of sin x against cos x = |row 1 without column 2| keeps x accurate
  // near the poles, where asin loses a few hundredths of a degree in float.
  float x = std::atan2(sx, std::hypot(at(1, 0), at(1, 1)));
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sx) < 0.9999999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

const std::shared_ptr<void>& Transform::Life() const { return object_->Life(); }

void Transform::InvalidateSubtree() {
  stale_ = true;
  for (Transform* child : children_) child->Invalidate();
}

void Transform::Refresh() const {
  // The same arithmetic, in the same order, as composing the chain on every
  // read did, so cached values are bit for bit what they always were.
  if (parent_ && parent_->stale_) parent_->Refresh();
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_) {
    world_ = parent_->world_ * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  stale_ = false;
  inverseStale_ = true;
}

const glm::mat4& Transform::WorldToLocal() const {
  if (stale_) Refresh();
  if (inverseStale_) {
    worldInverse_ = glm::inverse(world_);
    inverseStale_ = false;
  }
  return worldInverse_;
}

glm::vec3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Invalidate();
}

glm::quat Transform::Rotation() const {
  if (!parent_) return localRotation_;
  if (stale_) Refresh();
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : glm::normalize(world);
  Invalidate();
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = EulerToQuat(degrees);
  Invalidate();
}

glm::vec3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  if (stale_) Refresh();
  return worldScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  assert(parent != this && (parent == nullptr || !parent->IsChildOf(*this)));
  if (parent == parent_) {
    return;
  }
  const glm::vec3 worldPosition = Position();
  const glm::quat worldRotation = Rotation();
  const glm::vec3 worldScale = LossyScale();
  const bool wasActive = object_->ActiveInHierarchy();

  Scene& scene = object_->GetScene();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    scene.RemoveRoot(this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    scene.AddRoot(this);
  }
  Invalidate();
  object_->RefreshActiveInHierarchy();
  if (keepWorld) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    // Under a parent squashed to zero on an axis no local scale gives the old
    // world scale; keep the local one there rather than store infinity.
    for (int i = 0; i < 3; ++i) {
      if (parentScale[i] != 0.0f) localScale_[i] = worldScale[i] / parentScale[i];
    }
    Invalidate();
  }
  object_->OnParentChanged();
  // Moved under an object destroyed this frame, it goes with it.
  if (parent_ && parent_->object_->IsDestroyed()) scene.Destroy(*object_);
  // Moving under an inactive parent (or out from under one) changes what is
  // active, with the same consequences as SetActive.
  if (object_->ActiveInHierarchy() != wasActive) scene.ActivationChanged(*object_);
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = parent_ ? parent_->children_ : object_->GetScene().roots_;
  std::erase(siblings, this);
  const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

Transform* Transform::Child(int index) const {
  assert(index >= 0 && index < ChildCount());
  return children_[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : object_->GetScene().Roots();
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  return static_cast<int>(it - siblings.begin());
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->object_->Name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

}  // namespace engine
