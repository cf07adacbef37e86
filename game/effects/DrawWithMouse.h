#pragma once

#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/effects/SplatMap.h"

namespace game {

/// Paints trails into its own snow surface where the player's finger is: in
/// every frame the pointer is held (moving or not), a ray from `_camera`
/// through the pointer marks the paint map at the hit's texture coordinate,
/// whatever it hit. The surface's material reads the map as "_Splat".
class DrawWithMouse : public engine::Behaviour {
  RAGNAP_COMPONENT(DrawWithMouse)

 public:
  /// Top-left screen square the debug view of the map fills, in pixels.
  static constexpr float kDebugSize = 256.0f;

  /// Unset: the main camera, taken before the first frame.
  engine::Ref<engine::Camera> _camera;
  /// The paint shader (a content path such as "shaders/snow_paint").
  std::string _drawShader;
  /// "_Size" of the paint shader.
  float _brushSize = 0.0f;
  /// "_Strength" of the paint shader.
  float _brushStrength = 0.0f;
  /// Draws the paint map in the top-left corner for inspection.
  bool DebugGUI = true;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnGui() override;

  /// The paint map, the snow material (its own mesh renderer's), the paint
  /// material and the latest hit.
  const SplatMap& Splat() const { return splat_; }

 private:
  SplatMap splat_;
};

}  // namespace game
