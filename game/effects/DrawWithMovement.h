#pragma once

#include <memory>
#include <string>

#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

/// Paints, every frame, a trail under a probe: a ray straight down from
/// `_ray` marks `target`'s paint map at the hit's texture coordinate
/// (whatever it hit). A probe at rest keeps painting the same spot.
class DrawWithMovement : public engine::Behaviour {
  RAGNAP_COMPONENT(DrawWithMovement)

 public:
  /// The snow surface; its mesh renderer's material gets the map as "_Splat".
  engine::Ref<engine::SceneObject> target;
  std::string _drawShader;
  /// The probe the ray starts from.
  engine::Ref<engine::Transform> _ray;
  float _brushSize = 0.0f;
  float _brushStrength = 0.0f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  /// For content such as a slider.
  void UpdateBrushSize(float size) { _brushSize = size; }

  engine::RenderTexture* SplatMapTexture() const { return _splatMap.get(); }
  engine::Material* SnowMaterial() const { return _snowMaterial; }
  engine::Material* DrawMaterial() const { return _drawMaterial.get(); }
  const engine::RaycastHit& LastHit() const { return _hit; }

 private:
  std::unique_ptr<engine::RenderTexture> _splatMap;
  engine::Material* _snowMaterial = nullptr;
  std::unique_ptr<engine::Material> _drawMaterial;
  engine::RaycastHit _hit;
};

}  // namespace game
