#pragma once

namespace game {

/// Makes the character's components (start pose, pins, kinematic release,
/// reaction bubble) and the tutorial hand and drag lift known to the content
/// loader. Called from RegisterGameComponents.
void RegisterCharacterComponents();

}  // namespace game
