#include "game/props/PropComponents.h"
#include "game/props/driving/Driver.h"
#include "game/props/driving/Steering.h"

#include "engine/content/TypeRegistry.h"
// The references components hold resolve through the scene's RefTraits.
#include "engine/scene/SceneObject.h"

namespace game {

void RegisterDrivingComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<Driver>();
  registry.Register<Steering>();
}

}  // namespace game
