/*
 * Enable hides the button's fade group and blocks it, then starts Fade, a routine that waits,
 * raises the alpha a step per frame and unblocks the group at the end.
 */
#include "game/ui/SkipButton.h"

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace game {

void SkipButton::Enable() {
  canvasGroup = GetSceneObject().GetComponent<engine::FadeGroup>();
  if (!canvasGroup) {
    engine::Log::Warning("SkipButton " + GetSceneObject().Name() + ": no FadeGroup on the button; it stays as it is");
    return;
  }
  canvasGroup->SetAlpha(0.0f);
  canvasGroup->SetInteractable(false);
  StartRoutine(Fade());
}

engine::Routine SkipButton::Fade() {
  co_await engine::WaitSeconds{1.5f};
  // Another component may have raised the alpha meanwhile: then it is
  // clickable at once.
  while (canvasGroup && canvasGroup->Alpha() != 1.0f) {
    canvasGroup->SetAlpha(canvasGroup->Alpha() + 2.0f * GetScene().GetTime().deltaTime);
    co_await engine::EndOfFrame{};
  }
  if (canvasGroup) canvasGroup->SetInteractable(true);
}

}  // namespace game
