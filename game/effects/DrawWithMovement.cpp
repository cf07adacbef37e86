#include "game/effects/DrawWithMovement.h"

#include <limits>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ray.h"
#include "engine/scene/Scene.h"
#include "game/effects/SplatMap.h"

namespace game {

void DrawWithMovement::Reflect(engine::FieldVisitor& v) {
  v.Visit("target", target);
  v.Visit("_drawShader", _drawShader);
  v.Visit("_ray", _ray);
  v.Visit("_brushSize", _brushSize);
  v.Visit("_brushStrength", _brushStrength);
}

void DrawWithMovement::Start() {
  _drawMaterial = SplatMap::MakeDrawMaterial(_drawShader);
  engine::MeshRenderer* renderer = target ? target->GetComponent<engine::MeshRenderer>() : nullptr;
  if (renderer) {
    _snowMaterial = &renderer->GetMaterial();
  } else {
    engine::Log::Warning("DrawWithMovement " + GetSceneObject().Name() +
                         ": target: no MeshRenderer; the trails are not shown");
  }
  _splatMap = SplatMap::MakeMap("DrawWithMovement " + GetSceneObject().Name());
  if (_snowMaterial) _snowMaterial->SetTexture("_Splat", _splatMap.get());
}

void DrawWithMovement::Update() {
  engine::PhysicsWorld* physics = GetScene().Physics();
  if (!_ray || !physics || !_splatMap) return;
  const engine::Ray ray{_ray->Position(), glm::vec3(0.0f, -1.0f, 0.0f)};
  if (!physics->Raycast(ray, std::numeric_limits<float>::infinity(), engine::kDefaultRaycastLayers, _hit)) return;
  SplatMap::Paint(*_drawMaterial, *_splatMap, _hit.textureCoord, _brushStrength, _brushSize);
}

}  // namespace game
