#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

/// Plays an AnimatorController on its object (and named children).
///
/// Timing: each LateUpdate of an enabled animator, in this order: a pending
/// trigger with a transition from the current state (or from "Any") moves to
/// that state at time 0 (the trigger is consumed; triggers without a
/// transition stay set until ResetTrigger or until one matches); a clip that
/// has ended takes its trigger-less transition; the state time advances by
/// deltaTime * speed; the pose at that time is written. Play starts in the
/// default state at time 0. Disabling the animator stops it and leaves the
/// pose as it is; enabling it again goes on from where it stopped.
class Animator final : public Component {
  RAGNAP_COMPONENT(Animator)
 public:
  void Reflect(FieldVisitor& visitor) override;
  void LateUpdate() override;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  /// Jumps to the named state at time 0; an unknown name logs a warning.
  void Play(const std::string& stateName);
  /// Name of the current state; empty without a controller.
  const std::string& CurrentState() const;
  /// Seconds into the current state's clip.
  float StateTime() const { return stateTime_; }

  const AssetRef<AnimatorController>& RuntimeController() const { return controller; }
  /// Swaps the controller (also the same one again): triggers are cleared and
  /// play restarts at the new default state, posed on the next LateUpdate.
  void SetController(AssetRef<AnimatorController> newController);

  /// Advances by `seconds` now (what LateUpdate does with deltaTime * speed).
  void Advance(float seconds);

  AssetRef<AnimatorController> controller;
  /// Playback rate; 1 is real speed.
  float speed = 1.0f;

 private:
  void EnsureState();
  void EnterState(int index);
  void ApplyPose();

  const AnimatorController* playing_ = nullptr;
  bool restart_ = false;
  int state_ = -1;
  float stateTime_ = 0.0f;
  std::vector<std::string> triggers_;
};

}  // namespace engine
