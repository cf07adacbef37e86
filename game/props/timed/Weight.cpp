#include "game/props/timed/Weight.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/props/timed/HotAirBalloon.h"
#include "game/ui/UIHandler.h"

namespace game {

void Weight::Reflect(engine::FieldVisitor& v) {
  v.Visit("lHand", lHand);
  v.Visit("rHand", rHand);
  v.Visit("rb", rb);
  v.Visit("otherWeight", otherWeight, engine::kRequired);
  v.Visit("dropped", dropped);
  v.Visit("hotAirBalloon", hotAirBalloon, engine::kRequired);
}

// The weight falls by its own body when a hand lets it go.
void Weight::UnmetNeeds(std::vector<std::string>& unmet) const {
  engine::NeedComponent<engine::RigidBody>(GetSceneObject(), "a RigidBody to fall with", unmet);
}

void Weight::Awake() { rb = GetSceneObject().GetComponent<engine::RigidBody>(); }

void Weight::OnTriggerEnter(engine::Collider& other) {
  const engine::Transform* hand = &other.GetTransform();
  if (hand != lHand.Get() && hand != rHand.Get()) return;
  dropped = true;
  if (otherWeight->dropped) {
    UIHandler::instance->OnLevelCompleted();
    StartRoutine(hotAirBalloon->Raise());
  }
  rb->SetUseGravity(true);
  rb->SetKinematic(false);
}

}  // namespace game
