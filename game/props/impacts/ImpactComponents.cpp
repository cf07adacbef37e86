#include "game/props/PropComponents.h"
#include "game/props/impacts/Bottle.h"
#include "game/props/impacts/Chair.h"
#include "game/props/impacts/PieceScatter.h"
#include "game/props/impacts/Shatterable.h"
#include "game/props/impacts/Tree.h"
#include "game/props/impacts/Window.h"

#include "engine/content/TypeRegistry.h"
// The references components hold resolve through the scene's RefTraits.
#include "engine/scene/SceneObject.h"

namespace game {

void RegisterImpactComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<Bottle>();
  registry.Register<Chair>();
  registry.Register<PieceScatter>();
  registry.Register<Shatterable>();
  registry.Register<Tree>();
  registry.Register<Window>();
}

}  // namespace game
