#include "game/props/held/Collar.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "game/character/Emoji.h"
#include "game/props/shared/HandSnap.h"
#include "game/ui/UIHandler.h"

namespace game {

void Collar::Reflect(engine::FieldVisitor& v) {
  v.Visit("lHand", lHand);
  v.Visit("lHandReferancePoint", lHandReferancePoint);
  v.Visit("rHand", rHand);
  v.Visit("rHandReferancePoint", rHandReferancePoint);
  v.Visit("emoji", emoji);
  v.Visit("animator", animator);
}

void Collar::OnTriggerEnter(engine::Collider& other) {
  HandSnap::Grab(HandSnap::Kind::LocalPose, GetTransform(), other,
                 {{rHand, rHandReferancePoint}, {lHand, lHandReferancePoint}}, keyReceived);
  if (!other.GetSceneObject().CompareTag("Collar") || !keyReceived) return;
  keyReceived = false;
  UIHandler::instance->OnLevelCompleted();
  if (!animator) return;
  animator->SetTrigger("Release");
  auto* body = other.GetSceneObject().GetComponent<engine::RigidBody>();
  if (!body) return;
  body->SetUseGravity(true);
  body->SetKinematic(false);
  if (emoji) emoji->Slept();
  StartRoutine(Run());
}

engine::Routine Collar::Run() {
  for (;;) {
    if (!animator) co_return;
    engine::Transform& walker = animator->GetTransform();
    const float dt = GetScene().GetTime().deltaTime;
    // The offset is given in the object's own axes, so it is turned by its
    // rotation once more on the way to world space.
    walker.SetPosition(walker.Position() + walker.Rotation() * (walker.Forward() * (-3.0f * dt)));
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
