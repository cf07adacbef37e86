#pragma once

namespace game {

/// Makes the character's components known to the content loader: the start
/// pose and its capture companion (PoseHandler, PoseDataCreator), the pins
/// (Assist), the kinematic release (PhysicUpdateSolver), the let-go limbs'
/// settling (RestPose), the reaction bubble (Emoji), what the sleeper
/// template carries besides (WinBurst, SleeperFace, GrabFeedback, LimbThump),
/// and the tutorial hand and drag lift (Tutorial, RaiseHelper). Called from
/// RegisterGameComponents.
void RegisterCharacterComponents();

}  // namespace game
