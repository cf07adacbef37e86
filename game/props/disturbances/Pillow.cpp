#include "game/props/disturbances/Pillow.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/character/Emoji.h"
#include "game/ui/UIHandler.h"

namespace game {

void Pillow::Reflect(engine::FieldVisitor& v) {
  v.Visit("triggered", triggered);
  v.Visit("emoji", emoji);
}

void Pillow::OnTriggerEnter(engine::Collider& other) {
  if (other.GetSceneObject().Name() != "Head") return;
  triggered = true;
  StartRoutine(CheckHead());
}

void Pillow::OnTriggerExit(engine::Collider& other) {
  if (other.GetSceneObject().Name() == "Head") triggered = false;
}

engine::Routine Pillow::CheckHead() {
  while (GetScene().GetInput().GetPointer()) co_await engine::EndOfFrame{};
  if (!triggered) co_return;
  UIHandler::instance->OnLevelCompleted();
  if (emoji) emoji->Slept();
}

}  // namespace game
