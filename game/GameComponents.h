#pragma once

namespace game {

/// Makes every game component known to the content loader by its type name.
/// Call once at start-up, after engine::RegisterEngineComponents().
void RegisterGameComponents();

}  // namespace game
