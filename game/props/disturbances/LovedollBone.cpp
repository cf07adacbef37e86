#include "game/props/disturbances/LovedollBone.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/props/disturbances/Lovedoll.h"

namespace game {

void LovedollBone::Reflect(engine::FieldVisitor& v) { v.Visit("lovedoll", lovedoll); }

void LovedollBone::OnTriggerEnter(engine::Collider& other) {
  if (other.GetSceneObject().Name() != "knife" || !lovedoll) return;
  StartRoutine(lovedoll->Resize());
}

}  // namespace game
