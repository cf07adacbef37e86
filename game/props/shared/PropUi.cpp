#include "game/props/shared/PropUi.h"

#include "engine/ui/FadeGroup.h"
#include "game/ui/UIHandler.h"

namespace game {

void PropUi::Show(engine::FadeGroup* group) {
  if (group) group->SetAlpha(1.0f);
}

void PropUi::FadeAway(engine::FadeGroup* group) {
  if (group && UIHandler::instance) UIHandler::instance->FadeOut(group, nullptr);
}

}  // namespace game
