#include "game/effects/GrabFeedback.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/LimbThump.h"
#include "game/effects/ParticleBurst.h"
#include "game/input/JointController.h"
#include "game/effects/Emission.h"
#include "game/ui/UIHandler.h"

namespace game {
namespace {

// Surfaces whose normal points at least this much up count as something to
// land on (a floor, a bed, a table top), not a wall.
constexpr float kFloorNormalY = 0.6f;

bool IsWithin(const engine::SceneObject& object, const engine::SceneObject& root) {
  for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (&t->GetSceneObject() == &root) return true;
  }
  return false;
}

}  // namespace

void GrabFeedback::Reflect(engine::FieldVisitor& v) {
  v.Visit("puff", puff);
  v.Visit("glow", glow);
  v.Visit("minImpactSpeed", minImpactSpeed);
  v.Visit("puffInterval", puffInterval);
  v.Visit("afterRelease", afterRelease);
}

void GrabFeedback::Start() {
  const engine::Renderer* renderer = GetScene().GetRenderer();
  if (!renderer || !renderer->Collects()) {
    SetEnabled(false);
    return;
  }
  if (UIHandler::instance) joints_ = UIHandler::instance->GetSceneObject().GetComponent<JointController>();
  for (engine::RigidBody* bone : GetSceneObject().GetComponentsInChildren<engine::RigidBody>(true)) {
    bone->GetSceneObject().AddComponent<LimbThump>().feedback = this;
  }
}

engine::RigidBody* GrabFeedback::Held() const {
  // The drag spring's body: the controller's grabbed body outlives the
  // release (it is kept until the body falls asleep).
  const JointController* joints = joints_.Get();
  const engine::SpringJoint* spring = joints ? joints->DragSpring() : nullptr;
  engine::RigidBody* held = spring ? spring->ConnectedBody() : nullptr;
  return held && IsWithin(held->GetSceneObject(), GetSceneObject()) ? held : nullptr;
}

bool GrabFeedback::Dragged() const {
  if (Held()) return true;
  // Let go, he drops: the landing is the thump the player caused.
  return static_cast<float>(GetScene().GetTime().time) - released_ <= afterRelease;
}

void GrabFeedback::Update() {
  engine::RigidBody* held = Held();
  if (held == highlighted_.Get()) return;
  if (engine::RigidBody* old = highlighted_.Get()) {
    SetGlow(*old, false);
    released_ = static_cast<float>(GetScene().GetTime().time);
  }
  highlighted_ = held;
  if (held) SetGlow(*held, true);
}

void GrabFeedback::SetGlow(engine::RigidBody& body, bool on) {
  // The bone's own meshes: its direct children without a body of their own
  // (the next bones down glow only when they are held).
  engine::Transform& bone = body.GetTransform();
  for (int i = 0; i < bone.ChildCount(); ++i) {
    engine::SceneObject& child = bone.Child(i)->GetSceneObject();
    if (child.GetComponent<engine::RigidBody>()) continue;
    auto* renderer = child.GetComponent<engine::MeshRenderer>();
    if (!renderer) continue;
    if (on) renderer->GetMaterial().SetColor("_EmissionColor", glow);
    Emission::Set(*renderer, on);
  }
}

void GrabFeedback::OnBoneContact(const engine::Contact& contact) {
  if (!IsActiveAndEnabled() || !puff || contact.normal.y < kFloorNormalY || !Dragged()) return;
  const float closing = -glm::dot(contact.relativeVelocity, contact.normal);
  if (closing < minImpactSpeed) return;
  const float now = static_cast<float>(GetScene().GetTime().time);
  if (now - lastPuff_ < puffInterval) return;
  lastPuff_ = now;
  ++puffs_;
  ParticleBurst::At(*puff, contact.point);
}

}  // namespace game
