#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ray.h"

namespace engine {

/// A perspective camera looking along its object's forward (+Z), up +Y and
/// right +X on screen. The aspect ratio comes from the scene's screen size
/// (Input::ScreenSize, window pixels).
class Camera final : public Component {
  RAGNAP_COMPONENT(Camera)

 public:
  /// Vertical field of view, degrees.
  float fieldOfView = 60.0f;
  float nearClip = 0.1f;
  float farClip = 200.0f;
  /// What the frame is cleared to: the bottom of the backdrop.
  glm::vec4 backgroundColor{0.80f, 0.90f, 0.98f, 1.0f};
  /// The top of the backdrop, blended down into `backgroundColor`; alpha 0
  /// (the default) leaves the backdrop flat.
  glm::vec4 skyColor{0.0f};

  void Reflect(FieldVisitor& visitor) override;

  /// The first active, enabled camera whose object is tagged "MainCamera",
  /// else the first active, enabled camera; null if none.
  static Camera* Main(Scene& scene);

  /// Width over height of the scene's screen.
  float Aspect() const;
  /// World to view space (view space looks along -Z, as GL expects).
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  /// From a window pixel (origin top left, y down) into the scene: the ray
  /// starts on the near plane and runs away from the camera.
  Ray ScreenPointToRay(glm::vec2 screenPixels) const;
  /// x, y in window pixels; z is the distance along the camera's forward axis.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;
  /// The inverse: window pixels, and z the distance along forward (negative
  /// behind the camera).
  glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
};

}  // namespace engine
