/*
 * Fans one start-up call out to each subsystem's own registration function.
 */
#include "engine/EngineComponents.h"

namespace engine {

void RegisterEngineComponents() {
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterAnimComponents();
}

}  // namespace engine
