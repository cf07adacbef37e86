#include "game/character/CharacterComponents.h"

#include "engine/content/TypeRegistry.h"
#include "game/character/Assist.h"
#include "game/character/Emoji.h"
#include "game/character/PhysicUpdateSolver.h"
#include "game/character/PoseDataCreator.h"
#include "game/character/PoseHandler.h"
#include "game/character/RestPose.h"
#include "game/effects/GrabFeedback.h"
#include "game/effects/LimbThump.h"
#include "game/effects/OutcomeBubble.h"
#include "game/effects/SleeperFace.h"
#include "game/effects/WinBurst.h"
#include "game/input/RaiseHelper.h"
#include "game/input/Tutorial.h"
#include "game/ui/SafeFrame.h"

namespace game {

void RegisterCharacterComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<PoseHandler>();
  registry.Register<PoseDataCreator>();
  registry.Register<Assist>();
  registry.Register<PhysicUpdateSolver>();
  registry.Register<Emoji>();
  registry.Register<RestPose>();
  // The sleeper template carries its win burst, its face and its grab feedback.
  registry.Register<WinBurst>();
  registry.Register<SleeperFace>();
  registry.Register<OutcomeBubble>();
  registry.Register<LeavesOnOutcome>();
  // The bubble keeps itself inside the play rectangle.
  registry.Register<KeepInPlayRect>();
  registry.Register<GrabFeedback>();
  registry.Register<LimbThump>();
  registry.Register<Tutorial>();
  registry.Register<RaiseHelper>();
}

}  // namespace game
