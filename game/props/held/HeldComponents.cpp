#include "game/props/PropComponents.h"
#include "game/props/held/Bucket.h"
#include "game/props/held/Collar.h"
#include "game/props/held/Glass.h"
#include "game/props/held/Glasses.h"
#include "game/props/held/Handcuff.h"
#include "game/props/held/Key.h"
#include "game/props/held/Knife.h"
#include "game/props/held/Pizza.h"
#include "game/props/held/Snore.h"
#include "game/props/held/Tape.h"

#include "engine/content/TypeRegistry.h"
// The references components hold resolve through the scene's RefTraits.
#include "engine/scene/SceneObject.h"

namespace game {

void RegisterHeldComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<Bucket>();
  registry.Register<Collar>();
  registry.Register<Glass>();
  registry.Register<Glasses>();
  registry.Register<Handcuff>();
  registry.Register<Key>();
  registry.Register<Knife>();
  registry.Register<Pizza>();
  registry.Register<Snore>();
  registry.Register<Tape>();
}

}  // namespace game
