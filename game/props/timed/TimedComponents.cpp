#include "game/props/PropComponents.h"
#include "game/props/timed/Car.h"
#include "game/props/timed/Flashlight.h"
#include "game/props/timed/HotAirBalloon.h"
#include "game/props/timed/Train.h"
#include "game/props/timed/UFO.h"
#include "game/props/timed/Weight.h"
#include "game/props/timed/Wife.h"

#include "engine/content/TypeRegistry.h"
// The references components hold resolve through the scene's RefTraits.
#include "engine/scene/SceneObject.h"

namespace game {

void RegisterTimedComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<Car>();
  registry.Register<Flashlight>();
  registry.Register<HotAirBalloon>();
  registry.Register<Train>();
  registry.Register<UFO>();
  registry.Register<Weight>();
  registry.Register<Wife>();
}

}  // namespace game
