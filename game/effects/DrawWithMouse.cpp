#include "game/effects/DrawWithMouse.h"

#include <limits>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/effects/SplatMap.h"

namespace game {

void DrawWithMouse::Reflect(engine::FieldVisitor& v) {
  v.Visit("_camera", _camera);
  v.Visit("_drawShader", _drawShader);
  v.Visit("_brushSize", _brushSize);
  v.Visit("_brushStrength", _brushStrength);
  v.Visit("DebugGUI", DebugGUI);
}

void DrawWithMouse::Start() {
  _drawMaterial = SplatMap::MakeDrawMaterial(_drawShader);
  if (auto* renderer = GetSceneObject().GetComponent<engine::MeshRenderer>()) {
    _snowMaterial = &renderer->GetMaterial();
  } else {
    engine::Log::Warning("DrawWithMouse " + GetSceneObject().Name() + ": no MeshRenderer; the trails are not shown");
  }
  _splatMap = SplatMap::MakeMap("DrawWithMouse " + GetSceneObject().Name());
  if (_snowMaterial) _snowMaterial->SetTexture("_Splat", _splatMap.get());
}

void DrawWithMouse::Update() {
  const engine::Input& input = GetScene().GetInput();
  engine::PhysicsWorld* physics = GetScene().Physics();
  if (!input.GetPointer() || !_camera || !physics || !_splatMap) return;
  const engine::Ray ray = _camera->ScreenPointToRay(input.PointerPosition());
  if (!physics->Raycast(ray, std::numeric_limits<float>::infinity(), engine::kDefaultRaycastLayers, _hit)) return;
  SplatMap::Paint(*_drawMaterial, *_splatMap, _hit.textureCoord, _brushStrength, _brushSize);
}

void DrawWithMouse::OnGui() {
  if (!DebugGUI || !_splatMap) return;
  if (engine::Renderer* renderer = GetScene().GetRenderer()) {
    // The map is square (aspect 1), so scaled to fit it fills the square.
    renderer->DrawTexture({0.0f, 0.0f, kDebugSize, kDebugSize}, _splatMap.get(), glm::vec4(1.0f), false);
  }
}

}  // namespace game
