#include "game/props/PropComponents.h"
#include "game/props/receivers/Hammer.h"
#include "game/props/receivers/Jail.h"
#include "game/props/receivers/MealBox.h"
#include "game/props/receivers/Money.h"
#include "game/props/receivers/MoneyInfo.h"
#include "game/props/receivers/Pot.h"
#include "game/props/receivers/Safe.h"

#include "engine/content/TypeRegistry.h"
// The references components hold resolve through the scene's RefTraits.
#include "engine/scene/SceneObject.h"

namespace game {

void RegisterReceiverComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<Hammer>();
  registry.Register<Jail>();
  registry.Register<MealBox>();
  registry.Register<Money>();
  registry.Register<MoneyInfo>();
  registry.Register<Pot>();
  registry.Register<Safe>();
}

}  // namespace game
