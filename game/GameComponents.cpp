#include "game/GameComponents.h"

#include "engine/content/TypeRegistry.h"

namespace game {

void RegisterGameComponents() {
  [[maybe_unused]] auto& registry = engine::TypeRegistry::Global();
}

}  // namespace game
