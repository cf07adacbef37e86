#include "game/effects/OutcomeBubble.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "game/character/Emoji.h"
#include "game/ui/UIHandler.h"

namespace game {

void OutcomeBubble::Reflect(engine::FieldVisitor& v) { v.Visit("emoji", emoji); }

void OutcomeBubble::Start() {
  if (!emoji) emoji = GetSceneObject().GetComponent<Emoji>();
}

void OutcomeBubble::ShowAsleep(Emoji& bubble) {
  if (engine::Animator* animator = bubble.IconAnimator(); animator && bubble.sleepController) {
    animator->SetController(bubble.sleepController);
  }
  if (engine::Image* image = bubble.IconImage(); image && bubble.sleep) image->SetSprite(bubble.sleep);
}

void OutcomeBubble::Update() {
  const OutcomeWatch::Change change = watch.Poll();
  Emoji* bubble = emoji.Get();
  if (!bubble) return;
  // He lies asleep when the level opens; the bubble's set-up face is the sad
  // one, which reads as "woken" before anything happened. Shown, not chosen:
  // the props still decide the face of the outcome.
  if (!started_) {
    started_ = true;
    if (!bubble->FaceChosen() && change == OutcomeWatch::Change::None) ShowAsleep(*bubble);
  }
  // A goal reached after the loss (he rolls into its zone) is refused by the
  // UI, but its prop still turns the bubble to sleep: the failed card keeps
  // the woken face for as long as it is up.
  if (watch.Failed() && bubble->ShowsSleep()) {
    bubble->WokeUp();
    return;
  }
  if (change == OutcomeWatch::Change::None || bubble->FaceChosen()) return;
  if (change == OutcomeWatch::Change::Completed) {
    bubble->Slept();
  } else {
    bubble->WokeUp();
  }
}

void LeavesOnOutcome::Update() {
  if (watch.Poll() == OutcomeWatch::Change::None) return;
  if (auto* group = GetSceneObject().GetComponent<engine::FadeGroup>()) {
    if (UIHandler::instance) UIHandler::instance->FadeOut(group, nullptr);
  } else {
    GetSceneObject().SetActive(false);
  }
}

}  // namespace game
