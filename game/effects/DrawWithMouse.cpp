#include "game/effects/DrawWithMouse.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace game {

void DrawWithMouse::Reflect(engine::FieldVisitor& v) {
  v.Visit("_camera", _camera);
  v.Visit("_drawShader", _drawShader);
  v.Visit("_brushSize", _brushSize);
  v.Visit("_brushStrength", _brushStrength);
  v.Visit("DebugGUI", DebugGUI);
}

void DrawWithMouse::Start() {
  // A level cannot point at the main scene's camera; unset means that one.
  if (!_camera) _camera = engine::Camera::Main(GetScene());
  splat_.SetUp("DrawWithMouse " + GetSceneObject().Name(), _drawShader,
               GetSceneObject().GetComponent<engine::MeshRenderer>(), "no MeshRenderer");
}

void DrawWithMouse::Update() {
  const engine::Input& input = GetScene().GetInput();
  engine::PhysicsWorld* physics = GetScene().Physics();
  if (!input.GetPointer() || !_camera || !physics) return;
  splat_.PaintUnder(*physics, _camera->ScreenPointToRay(input.PointerPosition()), _brushStrength, _brushSize);
}

void DrawWithMouse::OnGui() {
  if (!DebugGUI || !splat_.Texture()) return;
  if (engine::Renderer* renderer = GetScene().GetRenderer()) {
    // The map is square (aspect 1), so scaled to fit it fills the square.
    renderer->DrawTexture({0.0f, 0.0f, kDebugSize, kDebugSize}, splat_.Texture(), glm::vec4(1.0f), false);
  }
}

}  // namespace game
