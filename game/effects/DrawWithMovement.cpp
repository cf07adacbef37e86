#include "game/effects/DrawWithMovement.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ray.h"
#include "engine/scene/Scene.h"

namespace game {

void DrawWithMovement::Reflect(engine::FieldVisitor& v) {
  v.Visit("target", target);
  v.Visit("_drawShader", _drawShader);
  v.Visit("_ray", _ray, engine::kRequired);
  v.Visit("_brushSize", _brushSize);
  v.Visit("_brushStrength", _brushStrength);
}

void DrawWithMovement::Start() {
  splat_.SetUp("DrawWithMovement " + GetSceneObject().Name(), _drawShader,
               target ? target->GetComponent<engine::MeshRenderer>() : nullptr, "target: no MeshRenderer");
}

void DrawWithMovement::Update() {
  engine::PhysicsWorld* physics = GetScene().Physics();
  // A missing probe or physics world skips the mark and leaves the map as it was.
  if (!_ray || !physics) return;
  splat_.PaintUnder(*physics, engine::Ray{_ray->Position(), glm::vec3(0.0f, -1.0f, 0.0f)}, _brushStrength, _brushSize);
}

}  // namespace game
