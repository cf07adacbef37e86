#include "engine/EngineComponents.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterPhysicsComponents() {
  [[maybe_unused]] auto& registry = TypeRegistry::Global();
}

}  // namespace engine
