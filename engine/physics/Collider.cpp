#include "engine/physics/Collider.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/ValueLimits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace engine {

Collider::~Collider() = default;

void Collider::Reflect(FieldVisitor& visitor) {
  // A visitor may write any field (content, an editor): count it as a change.
  ++changes_;
  visitor.Visit("isTrigger", isTrigger_);
  visitor.Visit("center", center_);
}

void Collider::CheckValues(std::vector<ValueProblem>& problems) const {
  ValueLimits::Offset(problems, "center", center_);
  ValueLimits::BodyScale(problems, *this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = GetScene().Physics()) world->Add(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = GetScene().Physics()) world->Remove(*this);
  state_ = nullptr;
}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  ++changes_;
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ++changes_;
}

void Collider::ShapeChanged() {
  // The world measures a collider again when this count moves.
  ++changes_;
}

RigidBody* Collider::AttachedRigidBody() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    // Walked in place: the world asks this for every collider whenever its
    // structure is rebuilt, which can be every step while props re-parent.
    for (const auto& c : t->GetSceneObject().Components()) {
      auto* body = dynamic_cast<RigidBody*>(c.get());
      if (body && body->Enabled()) return body;
    }
  }
  return nullptr;
}

PhysicsWorld* Collider::World() const { return state_ ? GetScene().Physics() : nullptr; }

}  // namespace engine
