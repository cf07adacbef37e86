#include "game/props/goals/Rails.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/UIHandler.h"

namespace game {

namespace {
/// Entries needed: more than 13.
constexpr int kBoneEntriesToComplete = 14;
}  // namespace

void Rails::Reflect(engine::FieldVisitor& v) { v.Visit("collidedBoneCount", collidedBoneCount); }

void Rails::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetSceneObject().CompareTag("Bone")) return;
  collidedBoneCount += 1;
  if (collidedBoneCount >= kBoneEntriesToComplete) UIHandler::instance->OnLevelCompleted();
}

}  // namespace game
