#include "game/props/PropComponents.h"
#include "game/props/disturbances/Clock.h"
#include "game/props/disturbances/LightHandler.h"
#include "game/props/disturbances/Lovedoll.h"
#include "game/props/disturbances/LovedollBone.h"
#include "game/props/disturbances/Metro.h"
#include "game/props/disturbances/MobilePhone.h"
#include "game/props/disturbances/Pillow.h"
#include "game/props/disturbances/Plug.h"
#include "game/props/disturbances/Remote.h"
#include "game/props/disturbances/ShadowHandler.h"
#include "game/props/disturbances/VacuumCleaner.h"

#include "engine/content/TypeRegistry.h"
// The references components hold resolve through the scene's RefTraits.
#include "engine/scene/SceneObject.h"

namespace game {

void RegisterDisturbanceComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<Clock>();
  registry.Register<LightHandler>();
  registry.Register<Lovedoll>();
  registry.Register<LovedollBone>();
  registry.Register<Metro>();
  registry.Register<MobilePhone>();
  registry.Register<Pillow>();
  registry.Register<Plug>();
  registry.Register<Remote>();
  registry.Register<ShadowHandler>();
  registry.Register<VacuumCleaner>();
}

}  // namespace game
