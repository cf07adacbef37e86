#include "game/character/CharacterComponents.h"

#include "engine/content/TypeRegistry.h"
#include "game/character/Assist.h"
#include "game/character/Emoji.h"
#include "game/character/PhysicUpdateSolver.h"
#include "game/character/PoseDataCreator.h"
#include "game/character/PoseHandler.h"
#include "game/character/RestPose.h"
#include "game/effects/WinBurst.h"
#include "game/input/RaiseHelper.h"
#include "game/input/Tutorial.h"

namespace game {

void RegisterCharacterComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<PoseHandler>();
  registry.Register<PoseDataCreator>();
  registry.Register<Assist>();
  registry.Register<PhysicUpdateSolver>();
  registry.Register<Emoji>();
  registry.Register<RestPose>();
  // The sleeper template carries its win burst.
  registry.Register<WinBurst>();
  registry.Register<Tutorial>();
  registry.Register<RaiseHelper>();
}

}  // namespace game
