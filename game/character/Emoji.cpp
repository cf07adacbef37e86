#include "game/character/Emoji.h"

#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

constexpr float kFadeSpeed = 2.0f;
// Degrees added to the bubble's look-at roll at set-up.
constexpr float kRollNudge = 0.01f;

}  // namespace

void Emoji::Reflect(engine::FieldVisitor& v) {
  v.Visit("fadeSpeed", fadeSpeed);
  v.Visit("sad", sad);
  v.Visit("sleep", sleep);
  v.Visit("sleepController", sleepController);
  v.Visit("sadController", sadController);
  v.Visit("canvasGroup", canvasGroup);
  v.Visit("slider", slider);
}

void Emoji::Start() {
  fadeSpeed = kFadeSpeed;
  engine::Image* icon = nullptr;
  if (slider) {
    // The layout puts the bar at child 0 and the icon at child 1 of one parent.
    engine::Transform* parent = slider->GetTransform().Parent();
    if (parent && parent->ChildCount() > 1) icon = parent->Child(1)->GetSceneObject().GetComponent<engine::Image>();
  } else if (canvasGroup) {
    icon = canvasGroup->GetSceneObject().GetComponentInChildren<engine::Image>();
  }
  if (icon) {
    image = icon;
    emojiIcon = &icon->GetSceneObject();
    icon->SetSprite(sad);
    animator = emojiIcon->GetComponent<engine::Animator>();
  }
  if (canvasGroup) {
    if (auto* look = canvasGroup->GetSceneObject().GetComponent<engine::LookAtConstraint>()) {
      look->SetRoll(look->Roll() + kRollNudge);
    }
  }
}

void Emoji::FadeOut() {
  if (!emojiIcon) return;
  emojiIcon->SetActive(false);
  StartRoutine(Fade(-1, nullptr, ++fadeRequest_));
}

void Emoji::FadeIn() {
  if (!emojiIcon) return;
  emojiIcon->SetActive(true);
  StartRoutine(Fade(1, nullptr, ++fadeRequest_));
}

void Emoji::Slept() {
  chosenFace_ = Face::Sleep;
  SwitchFace(sleepController, sleep);
}

void Emoji::WokeUp() {
  chosenFace_ = Face::Sad;
  SwitchFace(sadController, sad);
}

void Emoji::SwitchFace(const engine::AssetRef<engine::AnimatorController>& controller,
                       const engine::AssetRef<engine::Texture>& sprite) {
  faceChosen_ = true;
  FadeIn();
  if (slider) {
    slider->SetActive(false);
    if (emojiIcon) emojiIcon->SetActive(true);
  }
  // Without an animator the face stays as set-up left it. Props call this on
  // every qualifying contact (a snoring sleeper's bones, again and again):
  // the face already shown is kept as it is, its animation not restarted, and
  // nothing is copied (a reference copy allocates its content path).
  if (animator) {
    if (animator->RuntimeController().Get() != controller.Get()) animator->SetController(controller);
    if (image && image->Sprite().Get() != sprite.Get()) image->SetSprite(sprite);
  }
}

engine::Routine Emoji::Fade(int value, std::function<void()> callback, uint64_t request) {
  const float target = value == 1 ? 1.0f : 0.0f;
  // The group clamps to 0..1, so an overshooting step lands on the target exactly.
  while (request == fadeRequest_ && canvasGroup) {
    if (canvasGroup->Alpha() == target) {
      if (callback) callback();
      co_return;
    }
    const float step = fadeSpeed * (GetScene().GetTime().deltaTime * static_cast<float>(value));
    canvasGroup->SetAlpha(canvasGroup->Alpha() + step);
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
