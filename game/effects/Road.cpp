/*
 * Adds speed times frame time to the texture offset of the renderer found in Start, so the scroll
 * rate does not depend on the frame rate.
 */
#include "game/effects/Road.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace game {

void Road::Reflect(engine::FieldVisitor& v) { v.Visit("speed", speed); }

void Road::Start() { meshRenderer = GetSceneObject().GetComponent<engine::MeshRenderer>(); }

void Road::Update() {
  if (!meshRenderer) return;
  engine::Material& material = meshRenderer->GetMaterial();
  material.SetMainTextureOffset(material.MainTextureOffset() +
                                glm::vec2(0.0f, speed * GetScene().GetTime().deltaTime));
}

}  // namespace game
