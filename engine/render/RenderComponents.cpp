/*
 * Adds the render component types to the global TypeRegistry in one call; a further type needs its
 * own Register line, and these lines take effect only when RegisterRenderComponents runs.
 */
#include "engine/EngineComponents.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ShapeMesh.h"

namespace engine {

void RegisterRenderComponents() {
  auto& registry = TypeRegistry::Global();
  registry.Register<Camera>();
  registry.Register<Light>();
  registry.Register<MeshRenderer>();
  registry.Register<LineRenderer>();
  registry.Register<ParticleEffect>();
  registry.Register<ShapeMesh>();
}

}  // namespace engine
