#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/services/AttributionEvent.h"
#include "game/ui/SkipButton.h"

namespace engine {
class Animator;
class FadeGroup;
class TextLabel;
}  // namespace engine

namespace game {

class JointController;
class SkipButton;

/// The UI flow controller: the panels between levels, the fade routine they
/// all use, the skip button's shake delay, the milestone attribution events,
/// and the one gate through which level outcomes are accepted (only while the
/// stage runs, and only the first of each stage).
class UIHandler : public engine::Behaviour {
  RAGNAP_COMPONENT(UIHandler)

 public:
  static inline UIHandler* instance = nullptr;
  using Callback = std::function<void()>;

  /// Alpha change per second of every fade; must be above 0 for fades to end.
  float fadeSpeed = 2.0f;
  /// Seconds after a stage start before the skip button starts shaking.
  float skipShakeTime = 30.0f;
  engine::Ref<engine::TextLabel> levelCountText;
  engine::Ref<engine::TextLabel> coinText;
  engine::Ref<engine::FadeGroup> playButton;
  engine::Ref<engine::FadeGroup> stageCompleted;
  engine::Ref<engine::FadeGroup> stageFailed;
  engine::Ref<engine::FadeGroup> blackScreen;
  /// Not used by this controller's code; the scene wires it.
  engine::Ref<SkipButton> skipButton;
  engine::Ref<engine::SceneObject> nextButton;
  engine::Ref<engine::Animator> skipButtonAnim;

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void StartStage(engine::FadeGroup* group);
  void OnLevelCompleted();
  void OnLevelFailed();
  void OnLevelSkipped();
  void FadeOut(engine::FadeGroup* group, Callback callback);
  void FadeIn(engine::FadeGroup* group, Callback callback);
  void CloseUI();
  void ShowPlayButton();
  void ResetSkipButtonAnimation();
  /// Does nothing; NextLevel calls it after level 1.
  void Rating() {}

 private:
  engine::Routine Fade(engine::Ref<engine::FadeGroup> group, float value, Callback callback);
  void SkipButtonAnimation();
  void SetSkipAnimation(bool enabled);

  engine::Ref<JointController> jointController;
  // Milestone attribution events, built at start from the account's tokens.
  AttributionEvent lvl10, lvl20, lvl30, lvl40, lvl50;
};

}  // namespace game
