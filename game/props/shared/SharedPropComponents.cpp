#include "game/props/PropComponents.h"
#include "game/props/shared/BoneMarker.h"
#include "game/props/shared/GoalMetSign.h"
#include "game/props/shared/PickUpColumn.h"
#include "game/props/shared/PlayArea.h"
#include "game/props/shared/TouchColumn.h"

#include "engine/content/TypeRegistry.h"
// The references components hold resolve through the scene's RefTraits.
#include "engine/scene/SceneObject.h"

namespace game {

void RegisterSharedPropComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<BoneMarker>();
  registry.Register<GoalMetSign>();
  registry.Register<HeldReach>();
  registry.Register<PickUpColumn>();
  registry.Register<PlayArea>();
  registry.Register<TouchColumn>();
}

}  // namespace game
