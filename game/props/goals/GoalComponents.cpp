#include "game/props/PropComponents.h"
#include "game/props/goals/Animal.h"
#include "game/props/goals/AnimalBoneCollisionDetect.h"
#include "game/props/goals/Cat.h"
#include "game/props/goals/DistanceChecker.h"
#include "game/props/goals/FailChecker.h"
#include "game/props/goals/Rails.h"
#include "game/props/goals/TriggerDetector.h"

#include "engine/content/TypeRegistry.h"
// The references components hold resolve through the scene's RefTraits.
#include "engine/scene/SceneObject.h"

namespace game {

void RegisterGoalComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<Animal>();
  registry.Register<AnimalBoneCollisionDetect>();
  registry.Register<Cat>();
  registry.Register<DistanceChecker>();
  registry.Register<FailChecker>();
  registry.Register<Rails>();
  registry.Register<TriggerDetector>();
}

}  // namespace game
