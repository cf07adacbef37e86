/*
 * Enters the animation component types in the global TypeRegistry; a new one needs its own
 * Register call for content to find it.
 */
#include "engine/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAnimComponents() {
  auto& registry = TypeRegistry::Global();
  registry.Register<Animator>();
  registry.Register<LookAtConstraint>();
  registry.Register<PositionConstraint>();
}

}  // namespace engine
