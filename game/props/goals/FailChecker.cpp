#include "game/props/goals/FailChecker.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/UIHandler.h"

namespace game {

void FailChecker::Reflect(engine::FieldVisitor& v) { v.Visit("inverse", inverse); }

void FailChecker::OnContactEnter(const engine::Contact& contact) {
  if (!contact.otherCollider || !contact.otherCollider->GetSceneObject().CompareTag("Ground")) return;
  if (inverse) {
    UIHandler::instance->OnLevelCompleted();
  } else {
    UIHandler::instance->OnLevelFailed();
  }
}

}  // namespace game
