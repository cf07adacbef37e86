#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Assets;
}

namespace game {

/// The screens every level is checked on: a portrait and a landscape phone.
inline constexpr glm::vec2 kCheckedScreens[] = {{1080.0f, 1920.0f}, {1920.0f, 1080.0f}};

/// Plays the start of every catalogue level, on each checked screen, in a
/// headless copy of the game on the content under `assets.Root()`, and checks
/// what a player meets once the stage runs (one message per fault):
///  - every goal zone lies inside the camera's view, under none of the HUD's
///    drawn rectangles (as the game lays them out on that screen), and no
///    opaque mesh stands between the camera and its top;
///  - no trigger on a layer the drag ray hits lacks a movable body (a press
///    on it would grab nothing);
///  - every held item's trigger reaches from the item up to where the lifted
///    hand floats when the finger is over the item.
void CheckLevelsAsPlayed(engine::Assets& assets, std::vector<std::string>& errors);

}  // namespace game
