/*
 * Keeps a joint's settings and tells the physics world when its link must be made again. Enabling
 * adds the joint to the world, which sets state_; disabling removes it and clears that pointer.
 * Setters that alter the link end in SettingsChanged, which marks the state dirty and
 * unconfigured.
 */
#include "engine/physics/Joint.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace engine {

Joint::~Joint() = default;

void Joint::Reflect(FieldVisitor& visitor) {
  visitor.Visit("connectedBody", connectedBody_);
  visitor.Visit("anchor", anchor_);
  visitor.Visit("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
  visitor.Visit("connectedAnchor", connectedAnchor_);
  visitor.Visit("breakForce", breakForce_);
  visitor.Visit("breakTorque", breakTorque_);
  visitor.Visit("enableCollision", enableCollision_);
}

void Joint::OnEnable() {
  if (PhysicsWorld* world = GetScene().Physics()) world->Add(*this);
}

void Joint::OnDisable() {
  if (PhysicsWorld* world = GetScene().Physics()) world->Remove(*this);
  state_ = nullptr;
}

RigidBody* Joint::ConnectedBody() const { return connectedBody_.Get(); }

void Joint::SetConnectedBody(RigidBody* body) {
  connectedBody_ = body;
  if (autoConfigureConnectedAnchor_) {
    const glm::vec3 anchorWorld = GetTransform().TransformPoint(anchor_);
    // With a body, the anchor's world point is stored in that body's local space: an unrotated,
    // unscaled body at (1, 0, 0) and an anchor at (3, 0, 0) give (2, 0, 0).
    connectedAnchor_ = body ? body->GetTransform().InverseTransformPoint(anchorWorld) : anchorWorld;
    connectedAnchorSetAtConnect_ = true;
    connectedAnchorFor_ = body;
  }
  // A new connection configures its anchors again (the world notices the
  // changed target too; this also covers re-setting the same body).
  SettingsChanged();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
  anchor_ = anchor;
  SettingsChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigureConnectedAnchor_ = on;
  connectedAnchorSetAtConnect_ = false;
  SettingsChanged();
}

void Joint::SetConnectedAnchor(const glm::vec3& anchor) {
  connectedAnchor_ = anchor;
  // A caller's anchor replaces the one worked out at connect time, so it no longer counts as such.
  connectedAnchorSetAtConnect_ = false;
  SettingsChanged();
}

void Joint::SetBreakForce(float force) { breakForce_ = force; }
void Joint::SetBreakTorque(float torque) { breakTorque_ = torque; }

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  SettingsChanged();
}

void Joint::SettingsChanged() {
  // World() is null while state_ is, so changes made before the joint is added are only stored.
  if (PhysicsWorld* world = World()) world->MarkDirty(*this);
}

PhysicsWorld* Joint::World() const { return state_ ? GetScene().Physics() : nullptr; }

}  // namespace engine
