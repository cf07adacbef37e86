#include "game/character/RestPose.h"

#include <cmath>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Joint.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"

namespace game {

void RestPose::Reflect(engine::FieldVisitor& v) {
  v.Visit("bones", bones);
  v.Visit("strength", strength);
  v.Visit("damping", damping);
  v.Visit("raisedHeight", raisedHeight);
  v.Visit("settleSeconds", settleSeconds);
}

void RestPose::Start() {
  // After the start pose is applied (PoseHandler, at creation): that is how he lies.
  rests_.clear();
  // A bone without a body, joint or connected parent body is left out, so each stored Rest begins
  // with both bodies present.
  for (const auto& ref : bones) {
    engine::RigidBody* body = ref.Get();
    if (!body) continue;
    engine::Joint* joint = body->GetSceneObject().GetComponent<engine::Joint>();
    engine::RigidBody* parent = joint ? joint->ConnectedBody() : nullptr;
    if (!parent) continue;
    Rest rest;
    rest.body = body;
    rest.parent = parent;
    // Kept in the parent's frame, so the target turns with the parent when the whole character is
    // moved.
    rest.relative = glm::inverse(parent->GetTransform().Rotation()) * body->GetTransform().Rotation();
    rest.pivot = joint->Anchor();
    rests_.push_back(rest);
  }
}

bool RestPose::Held() const {
  GameManager* game = GameManager::instance;
  if (!game) return false;
  // Asked every frame by every character: the drag controller beside the
  // game manager is looked up again only when either is not the one found.
  if (manager_.Get() != game || !controller_) {
    manager_ = game;
    controller_ = game->GetSceneObject().GetComponent<JointController>();
  }
  JointController* joints = controller_.Get();
  engine::SpringJoint* spring = joints ? joints->DragSpring() : nullptr;
  engine::RigidBody* held = spring ? spring->ConnectedBody() : nullptr;
  if (!held) return false;
  // The held body is this character's when this object is above it: a walk
  // up the parents, with no component look-ups on the way (a look-up on
  // every bone object up the chain cost more than the rest of the frame's
  // game code together).
  const engine::SceneObject& self = GetSceneObject();
  for (const engine::Transform* t = &held->GetTransform(); t; t = t->Parent()) {
    if (&t->GetSceneObject() == &self) return true;
  }
  return false;
}

void RestPose::Update() {
  if (rests_.empty()) return;
  const bool held = Held();
  // Grabbing again while settling pauses the countdown, and the next release refills it.
  if (wasHeld_ && !held) settleLeft_ = settleSeconds;
  wasHeld_ = held;
  const float dt = GetScene().GetTime().deltaTime;
  if (held || settleLeft_ <= 0.0f || dt <= 0.0f) return;
  settleLeft_ -= dt;
  for (const Rest& rest : rests_) {
    engine::RigidBody* body = rest.body.Get();
    engine::RigidBody* parent = rest.parent.Get();
    if (!body || !parent || body->IsKinematic() || body->IsSleeping()) continue;
    const engine::Transform& t = body->GetTransform();
    // With the default 0.06, a bone 0.10 above its joint is eased and one 0.03 above is skipped.
    if (t.Position().y - t.TransformPoint(rest.pivot).y < raisedHeight) continue;
    const glm::quat target = parent->GetTransform().Rotation() * rest.relative;
    glm::quat error = target * glm::inverse(t.Rotation());
    if (error.w < 0.0f) error = -error;  // the short way round
    // Rounding can push w slightly above 1, where acos would give NaN.
    const float angle = 2.0f * std::acos(std::min(1.0f, error.w));
    const glm::vec3 axisPart(error.x, error.y, error.z);
    const float axisLength = glm::length(axisPart);
    if (axisLength < 1e-6f) continue;
    const glm::vec3 torque = axisPart / axisLength * (angle * strength) -
                             (body->AngularVelocity() - parent->AngularVelocity()) * damping;
    // Spread over the frame as impulses, so it does not depend on how many
    // physics steps the frame holds; the parent takes the reaction.
    body->AddTorque(torque * dt, engine::ForceMode::Impulse);
    parent->AddTorque(-torque * dt, engine::ForceMode::Impulse);
  }
}

}  // namespace game
