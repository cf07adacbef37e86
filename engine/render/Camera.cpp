/*
 * Picks the camera a scene is drawn with and converts between world space and window pixels. Both
 * point conversions and the projection matrix work from the same field of view and aspect ratio,
 * so a picked pixel matches what is drawn there. Rays are built from two converted points on one
 * pixel.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

void Camera::Reflect(FieldVisitor& visitor) {
  visitor.Visit("fieldOfView", fieldOfView);
  visitor.Visit("nearClip", nearClip);
  visitor.Visit("farClip", farClip);
  visitor.Visit("backgroundColor", backgroundColor);
  visitor.Visit("skyColor", skyColor);
}

Camera* Camera::Main(Scene& scene) {
  Camera* first = nullptr;
  // Returns true only for a tagged camera, which ends the search; the first usable untagged one is
  // remembered in `first` as the fallback.
  auto consider = [&](Camera* camera) {
    if (!camera || camera->IsDestroyed() || !camera->IsActiveAndEnabled()) return false;
    if (camera->GetSceneObject().CompareTag("MainCamera")) return true;
    if (!first) first = camera;
    return false;
  };
  // The renderer keeps the cameras (in creation order); a bare scene is scanned.
  if (const Renderer* renderer = scene.GetRenderer()) {
    for (Camera* camera : renderer->Cameras()) {
      if (consider(camera)) return camera;
    }
    return first;
  }
  for (Component* c : scene.AllComponents()) {
    auto* camera = dynamic_cast<Camera*>(c);
    if (consider(camera)) return camera;
  }
  return first;
}

namespace {
glm::vec2 ScreenOf(const Camera& camera) {
  const glm::vec2 size = camera.GetScene().GetInput().ScreenSize();
  // At least one pixel each way, so a window with no size cannot cause a division by zero.
  return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}
}  // namespace

float Camera::Aspect() const {
  const glm::vec2 size = ScreenOf(*this);
  return size.x / size.y;
}

glm::mat4 Camera::ViewMatrix() const {
  // The camera sees along its +Z with +X on the right; GL's view space looks
  // along -Z with +X on the right, so z flips on the way in.
  const Transform& t = GetTransform();
  // Built from position and rotation alone, so the object's scale does not distort the view.
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint) const {
  const glm::vec2 size = ScreenOf(*this);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float ndcX = 2.0f * screenPoint.x / size.x - 1.0f;
  const float ndcY = 1.0f - 2.0f * screenPoint.y / size.y;
  const float depth = screenPoint.z;
  // With a 60 degree view on a square screen, the right edge has ndcX = 1, so at depth 10 it lies
  // 0.577 * 10 = 5.77 to the right.
  const glm::vec3 local(ndcX * tanHalf * Aspect() * depth, ndcY * tanHalf * depth, depth);
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
  const glm::vec2 size = ScreenOf(*this);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Transform& t = GetTransform();
  const glm::vec3 local = glm::inverse(t.Rotation()) * (worldPoint - t.Position());
  const float depth = local.z;
  // On the camera plane the point has no screen position; keep it finite.
  const float safeDepth = std::abs(depth) < 1e-6f ? (depth < 0.0f ? -1e-6f : 1e-6f) : depth;
  const float ndcX = local.x / (safeDepth * tanHalf * Aspect());
  const float ndcY = local.y / (safeDepth * tanHalf);
  // The reverse of ScreenToWorldPoint: on an 800 x 600 screen, ndc (0, 0) becomes pixel (400,
  // 300). The true depth is returned, so its sign still tells front from back.
  return {(ndcX + 1.0f) * 0.5f * size.x, (1.0f - ndcY) * 0.5f * size.y, depth};
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPixels) const {
  const glm::vec3 nearPoint = ScreenToWorldPoint({screenPixels, nearClip});
  // One unit deeper on the same pixel, which gives a usable direction even for a tiny near clip.
  const glm::vec3 farPoint = ScreenToWorldPoint({screenPixels, 1.0f + nearClip});
  return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
