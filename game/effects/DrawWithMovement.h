#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/effects/SplatMap.h"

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

  /// The paint map, the snow material (`target`'s mesh renderer's), the
  /// paint material and the latest hit.
  const SplatMap& Splat() const { return splat_; }

 private:
  SplatMap splat_;
};

}  // namespace game
