#include "game/props/PropComponents.h"
#include "game/props/doors/Boat.h"
#include "game/props/doors/Elevator.h"
#include "game/props/doors/ElevatorDoor.h"
#include "game/props/doors/House.h"
#include "game/props/doors/TrainDoor.h"
#include "game/props/doors/Water.h"

#include "engine/content/TypeRegistry.h"
// The references components hold resolve through the scene's RefTraits.
#include "engine/scene/SceneObject.h"

namespace game {

void RegisterDoorComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<Boat>();
  registry.Register<Elevator>();
  registry.Register<ElevatorDoor>();
  registry.Register<House>();
  registry.Register<TrainDoor>();
  registry.Register<Water>();
}

}  // namespace game
