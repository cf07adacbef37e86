#pragma once

#include <cstdint>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"

namespace game {

/// The character's reaction bubble. Hides while the player holds the
/// character (FadeOut on the press, Show on the release) and, when a prop
/// decides the level, fades in with the sleeping (Slept) or the woken, sad
/// face (WokeUp). The face is the icon image's sprite plus an animation
/// controller on the icon.
///
/// Fades step the group's alpha by fadeSpeed × frame time at the end of each
/// frame; from one end to the other takes about half a second. A new fade
/// request supersedes one still running: the earlier fade stops where it is
/// (its callback never runs), so a quick press and release ends visible and
/// the last request always decides the end state.
class Emoji : public engine::Behaviour {
  RAGNAP_COMPONENT(Emoji)

 public:
  /// Alpha per second of a fade; set to 2 before the first frame, whatever
  /// the content holds.
  float fadeSpeed = 0.0f;
  /// The sad face, also the face shown from the start.
  engine::AssetRef<engine::Texture> sad;
  engine::AssetRef<engine::Texture> sleep;
  engine::AssetRef<engine::AnimatorController> sleepController;
  engine::AssetRef<engine::AnimatorController> sadController;
  /// The bubble panel; its alpha is what fades.
  engine::Ref<engine::FadeGroup> canvasGroup;
  /// Optional bar shown until the outcome; when set, the icon is the second
  /// child of the bar's parent.
  engine::Ref<engine::SceneObject> slider;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

  /// Icon off at once, then fade toward alpha 0.
  void FadeOut();
  /// Icon on at once, then fade toward alpha 1.
  void FadeIn();
  void Hide() { FadeOut(); }
  void Show() { FadeIn(); }
  /// Fade in, drop the bar, switch to the sleeping face.
  void Slept();
  /// Fade in, drop the bar, switch to the sad face.
  void WokeUp();

  engine::Image* IconImage() const { return image.Get(); }
  engine::SceneObject* EmojiIcon() const { return emojiIcon.Get(); }
  engine::Animator* IconAnimator() const { return animator.Get(); }
  /// Whether Slept or WokeUp has chosen a face since set-up: an outcome
  /// watcher leaves a face a prop chose alone.
  bool FaceChosen() const { return faceChosen_; }
  /// The face Slept or WokeUp chose last, whatever is shown since.
  enum class Face { None, Sleep, Sad };
  Face ChosenFace() const { return chosenFace_; }
  /// Whether the icon shows the sleeping sprite.
  bool ShowsSleep() const { return image && sleep && image->Sprite().Get() == sleep.Get(); }

 private:
  void SwitchFace(const engine::AssetRef<engine::AnimatorController>& controller,
                  const engine::AssetRef<engine::Texture>& sprite);
  /// `value` +1 fades toward 1, anything else toward 0.
  engine::Routine Fade(int value, std::function<void()> callback, uint64_t request);

  engine::Ref<engine::Image> image;
  engine::Ref<engine::SceneObject> emojiIcon;
  engine::Ref<engine::Animator> animator;
  /// Bumped by every fade request; a fade whose number is old stops.
  uint64_t fadeRequest_ = 0;
  bool faceChosen_ = false;
  Face chosenFace_ = Face::None;
};

}  // namespace game
