/*
 * Runs the screens around a stage. StartStage reports the start, fades the given group out and
 * then sets the joint controller's `ready`; OnLevelCompleted and OnLevelFailed act only while it
 * is set and clear it, so one attempt ends once. Their panels, hidden by CloseUI, come in through
 * the same Fade routine that takes the start group out. The skip button's shake is a delayed call,
 * rearmed at each stage start.
 */
#include "game/ui/UIHandler.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/content/FieldVisitor.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/core/Coin.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"
#include "game/services/AccountConfig.h"
#include "game/services/Attribution.h"
#include "game/services/Kestrum.h"
#include "game/services/RemoteConfig.h"
#include "game/sound/GameSounds.h"

namespace game {

void UIHandler::Reflect(engine::FieldVisitor& v) {
  v.Visit("fadeSpeed", fadeSpeed);
  v.Visit("skipShakeTime", skipShakeTime);
  v.Visit("levelCountText", levelCountText);
  v.Visit("coinText", coinText);
  v.Visit("playButton", playButton);
  v.Visit("stageCompleted", stageCompleted);
  v.Visit("stageFailed", stageFailed);
  v.Visit("blackScreen", blackScreen);
  v.Visit("skipButton", skipButton);
  v.Visit("nextButton", nextButton);
  v.Visit("skipButtonAnim", skipButtonAnim);
}

void UIHandler::Awake() { instance = this; }

void UIHandler::OnDestroy() {
  // Leaves the pointer alone when another handler has taken over as the instance.
  if (instance == this) instance = nullptr;
}

void UIHandler::Start() {
  CloseUI();
  jointController = GetSceneObject().GetComponent<JointController>();
  RemoteConfig& remote = RemoteConfig::GetInstance();
  // Dereferenced without a test, so the GameManager must have set its instance before this Start
  // runs.
  GameManager& game = *GameManager::instance;
  game.interstitialFreqSeconds = remote.GetInt("interstitial_freq_seconds", 30);
  engine::Log::Debug("Interstitial Freq Seconds:" + std::to_string(game.interstitialFreqSeconds));
  game.interstitialStartLevel = remote.GetInt("interstitial_start_level", 2);
  engine::Log::Debug("Interstitial Start Level:" + std::to_string(game.interstitialStartLevel));
  // Replaces the value that came in through Reflect, so the remote setting decides the delay.
  skipShakeTime = static_cast<float>(remote.GetInt("skip_shake_seconds", 30));
  // fmt's {} prints the shortest form that reads back the same: 30, 2.5.
  engine::Log::Debug(fmt::format("Skip Shake Time:{}", skipShakeTime));
  const AccountConfig& account = AccountConfig::Current();
  // The milestone events get their tokens here, so Start has to run before the first StartStage.
  lvl10 = AttributionEvent(account.AttributionToken("lvl10"));
  lvl20 = AttributionEvent(account.AttributionToken("lvl20"));
  lvl30 = AttributionEvent(account.AttributionToken("lvl30"));
  lvl40 = AttributionEvent(account.AttributionToken("lvl40"));
  lvl50 = AttributionEvent(account.AttributionToken("lvl50"));
}

void UIHandler::StartStage(engine::FadeGroup* group) {
  GameManager& game = *GameManager::instance;
  const std::pair<int, const AttributionEvent*> milestones[] = {
      {10, &lvl10}, {20, &lvl20}, {30, &lvl30}, {40, &lvl40}, {50, &lvl50}};
  for (const auto& [level, event] : milestones) {
    // Milestones count levels from 1 and the index from 0: lvl10 is tracked at index 9.
    if (game.currentLevelIndex == level - 1) {
      engine::Log::Debug("Attribution milestone: lvl" + std::to_string(level));
      Attribution::Current().TrackEvent(*event);
    }
  }
  // Begins the interstitial count only when none is running and none is due, so a stage start does
  // not disturb a count under way.
  if (!game.IsInterstitialReady() && !game.IsInterstitialCounting()) game.SetIsInterstitialCounting(true);
  // Either flag means the same level is being tried again: it is cleared for the next start, and
  // no second level start is reported.
  if (game.IsLevelFailed() || game.IsLevelRestarted()) {
    game.SetIsLevelFailed(false);
    game.SetIsLevelRestarted(false);
  } else {
    Kestrum::LevelStarted(game.currentLevelIndex + 1);
    engine::Log::Debug("Kestrum level started: " + std::to_string(game.currentLevelIndex + 1));
  }
  ResetSkipButtonAnimation();
  if (!group) return;
  // Blocks input on the group while it fades, so a second press cannot start the stage again; the
  // callback restores it once the object is hidden, ready for its next showing.
  group->SetInteractable(false);
  if (coinText) coinText->SetText(std::to_string(Coin::Get(*GetScene().Settings())));
  engine::Ref<engine::FadeGroup> faded = group;
  FadeOut(group, [this, faded] {
    if (engine::FadeGroup* g = faded.Get()) {
      g->GetSceneObject().SetActive(false);
      g->SetInteractable(true);
    }
    // Play opens only here, after the fade and its closing pause, so a win or a loss reported
    // earlier is ignored.
    if (jointController) jointController->ready = true;
  });
}

void UIHandler::ResetSkipButtonAnimation() {
  // Pending calls go first, or the shake due from an earlier start would come too soon: with a 30
  // s delay, a reset at 20 s moves it from 30 s to 50 s.
  CancelCalls();
  SetSkipAnimation(false);
  CallLater(skipShakeTime, &UIHandler::SkipButtonAnimation);
}

void UIHandler::SkipButtonAnimation() { SetSkipAnimation(true); }

void UIHandler::SetSkipAnimation(bool enabled) {
  if (skipButtonAnim) skipButtonAnim->SetEnabled(enabled);
}

void UIHandler::OnLevelCompleted() {
  if (!jointController || !jointController->ready) return;
  jointController->ready = false;
  // Before the reward, whose coin sound follows it.
  engine::Audio::Current().Play(GameSounds::kWin);
  GameManager::instance->LevelCompleted();
  if (stageCompleted) {
    stageCompleted->GetSceneObject().SetActive(true);
    FadeIn(stageCompleted.Get(), nullptr);
  }
}

void UIHandler::OnLevelFailed() {
  if (!jointController || !jointController->ready) return;
  SetSkipAnimation(false);
  jointController->ready = false;
  engine::Audio::Current().Play(GameSounds::kFail);
  GameManager::instance->KestrumFailedEvent();
  if (stageFailed) {
    stageFailed->GetSceneObject().SetActive(true);
    FadeIn(stageFailed.Get(), nullptr);
  }
}

void UIHandler::OnLevelSkipped() {
  // A skip is rewarded like a win through LevelCompleted, but it does not depend on `ready`, plays
  // no win sound and goes to the next level without waiting for a fade.
  SetSkipAnimation(false);
  GameManager::instance->LevelCompleted();
  if (stageCompleted) stageCompleted->GetSceneObject().SetActive(true);
  GameManager::instance->NextLevel();
}

void UIHandler::FadeOut(engine::FadeGroup* group, Callback callback) {
  StartRoutine(Fade(group, -1.0f, std::move(callback)));
}

void UIHandler::FadeIn(engine::FadeGroup* group, Callback callback) {
  StartRoutine(Fade(group, 1.0f, std::move(callback)));
}

engine::Routine UIHandler::Fade(engine::Ref<engine::FadeGroup> group, float value, Callback callback) {
  const float target = value > 0.0f ? 1.0f : 0.0f;
  while (group && group->Alpha() != target) {
    group->SetAlpha(group->Alpha() + fadeSpeed * (GetScene().GetTime().deltaTime * value));
    co_await engine::EndOfFrame{};
  }
  // A group destroyed mid-fade (its level went away) ends the fade quietly.
  if (!group) co_return;
  // Also applies to a group already at its target, so the callback never runs before this pause.
  co_await engine::WaitSeconds{0.2f};
  if (callback) callback();
}

void UIHandler::CloseUI() {
  for (engine::FadeGroup* panel : {stageCompleted.Get(), stageFailed.Get()}) {
    if (!panel) continue;
    // FadeIn climbs from the alpha it finds, so a panel has to be left at 0 to fade in from
    // nothing.
    panel->SetAlpha(0.0f);
    panel->GetSceneObject().SetActive(false);
  }
}

void UIHandler::ShowPlayButton() {
  if (!playButton) return;
  playButton->GetSceneObject().SetActive(true);
  // A fade-out ends at alpha 0, so activating the object alone would leave a faded button
  // invisible.
  playButton->SetAlpha(1.0f);
}

}  // namespace game
