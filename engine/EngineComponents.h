#pragma once

namespace engine {

/// Makes every runtime component known to the content loader by type name.
/// Call once at start-up, before loading any content.
void RegisterEngineComponents();

// Each subsystem lists its own components.
void RegisterPhysicsComponents();
void RegisterRenderComponents();
void RegisterUiComponents();
void RegisterAnimComponents();

}  // namespace engine
