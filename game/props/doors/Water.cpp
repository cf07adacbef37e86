#include "game/props/doors/Water.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "game/props/shared/Glide.h"
#include "game/ui/UIHandler.h"

namespace game {

void Water::Reflect(engine::FieldVisitor& v) {
  v.Visit("targetPosition", targetPosition);
  v.Visit("time", time);
  v.Visit("t", t);
  v.Visit("startPos", startPos);
}

void Water::Start() { startPos = GetTransform().LocalPosition(); }

void Water::Update() {
  const UIHandler& ui = *UIHandler::instance;
  if (ui.playButton && ui.playButton->Alpha() == 1.0f) return;
  if (ui.stageCompleted && ui.stageCompleted->Alpha() == 1.0f) return;
  Glide::Advance(GetTransform(), startPos, targetPosition, t, GetScene().GetTime().deltaTime, time);
}

}  // namespace game
