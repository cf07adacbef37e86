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

void OutcomeBubble::Show(Emoji& bubble, bool asleep) {
  const auto& controller = asleep ? bubble.sleepController : bubble.sadController;
  const auto& sprite = asleep ? bubble.sleep : bubble.sad;
  if (engine::Animator* animator = bubble.IconAnimator(); animator && controller) animator->SetController(controller);
  if (engine::Image* image = bubble.IconImage(); image && sprite) image->SetSprite(sprite);
}

void OutcomeBubble::Update() {
  const OutcomeWatch::Change change = watch.Poll();
  Emoji* bubble = emoji.Get();
  // Without the result cards there is no outcome to agree with.
  if (!bubble || !UIHandler::instance) return;
  // He lies asleep when the level opens; the bubble's set-up face is the sad
  // one, which reads as "woken" before anything happened. Shown, not chosen:
  // the props still decide the face of the outcome.
  if (!started_) {
    started_ = true;
    if (!bubble->FaceChosen() && change == OutcomeWatch::Change::None) Show(*bubble, true);
  }
  // A goal reached after the loss (he rolls into its zone) is refused by the
  // UI, but its prop still turns the bubble to sleep: the failed card keeps
  // showing the woken face for as long as it is up (shown, not chosen: what
  // the prop did stays recorded).
  if (watch.Failed() && bubble->ShowsSleep()) {
    Show(*bubble, false);
    bubble->Show();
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
