#include "game/props/PropComponents.h"
#include "game/props/clothes/Drawer.h"
#include "game/props/clothes/Scissors.h"
#include "game/props/clothes/TriggerButton.h"
#include "game/props/clothes/Underwear.h"
#include "game/props/clothes/UnderwearJoint.h"

#include "engine/content/TypeRegistry.h"
// The references components hold resolve through the scene's RefTraits.
#include "engine/scene/SceneObject.h"

namespace game {

void RegisterClothesComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<Drawer>();
  registry.Register<Scissors>();
  registry.Register<TriggerButton>();
  registry.Register<Underwear>();
  registry.Register<UnderwearJoint>();
}

}  // namespace game
