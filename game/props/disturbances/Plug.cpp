#include "game/props/disturbances/Plug.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/props/disturbances/VacuumCleaner.h"

namespace game {

void Plug::Reflect(engine::FieldVisitor& v) {
  v.Visit("rb", rb);
  v.Visit("vacuumCleaner", vacuumCleaner);
}

void Plug::Start() { rb = GetSceneObject().GetComponent<engine::RigidBody>(); }

void Plug::OnTriggerEnter(engine::Collider& other) {
  if (other.GetSceneObject().Name() != "Hand") return;
  if (!vacuumCleaner) return;
  vacuumCleaner->Shut();
  if (!rb) return;
  rb->SetUseGravity(true);
  rb->SetKinematic(false);
}

}  // namespace game
