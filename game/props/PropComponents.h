#pragma once

namespace game {

/// Makes every prop component known to the content loader by its type name;
/// called by RegisterGameComponents().
void RegisterPropComponents();

// Each family of props lists its own components.
void RegisterGoalComponents();  // the goal detectors
void RegisterTimedComponents();  // the countdown props
void RegisterDoorComponents();  // doors, lifts, boats and water
void RegisterHeldComponents();  // the hand-held items
void RegisterClothesComponents();  // clothes, drawers and scissors
void RegisterDisturbanceComponents();  // the household disturbances
void RegisterReceiverComponents();  // the carried items and their counting receivers
void RegisterImpactComponents();  // impacts and breakables
void RegisterDrivingComponents();  // the driving level
void RegisterSharedPropComponents();  // what several families use

}  // namespace game
