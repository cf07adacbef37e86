#include "game/props/clothes/TriggerButton.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/props/clothes/Scissors.h"

namespace game {

void TriggerButton::Reflect(engine::FieldVisitor& v) {
  v.Visit("scissors", scissors);
  v.Visit("triggered", triggered);
}

void TriggerButton::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetSceneObject().CompareTag("Bone") || triggered) return;
  triggered = true;
  if (scissors) scissors->Finish();
}

}  // namespace game
