#include "game/ui/SafeFrame.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/PositionConstraint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiRect.h"
#include "game/core/GameManager.h"
#include "game/ui/GameUI.h"

namespace game {
namespace {

constexpr glm::vec2 kReference{1080.0f, 1920.0f};

}  // namespace

float SafeFrame::Scale(glm::vec2 screen) {
  return std::min(screen.x / kReference.x, screen.y / kReference.y);
}

glm::vec4 SafeFrame::PlayRect(glm::vec2 screen) {
  const float scale = Scale(screen);
  if (Landscape(screen)) {
    const float side = kLandscapeSide * scale;
    return {side, 0.0f, std::max(0.0f, screen.x - 2.0f * side), screen.y};
  }
  const float top = kPortraitTop * scale;
  const float bottom = kPortraitBottom * scale;
  return {0.0f, top, screen.x, std::max(0.0f, screen.y - top - bottom)};
}

void HudPlacement::Reflect(engine::FieldVisitor& v) {
  v.Visit("item", item);
  v.Visit("portraitAnchor", portraitAnchor);
  v.Visit("portraitPivot", portraitPivot);
  v.Visit("portraitPosition", portraitPosition);
  v.Visit("portraitSize", portraitSize);
  v.Visit("landscapeAnchor", landscapeAnchor);
  v.Visit("landscapePivot", landscapePivot);
  v.Visit("landscapePosition", landscapePosition);
  v.Visit("landscapeSize", landscapeSize);
}

void HudLayout::Reflect(engine::FieldVisitor& v) {
  v.Visit("items", items);
  v.Visit("gameUI", gameUI);
}

void HudLayout::Update() {
  const glm::vec2 screen = GetScene().GetInput().ScreenSize();
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  const bool landscape = SafeFrame::Landscape(screen);
  if (shown_ == (landscape ? 1 : 0)) return;
  Apply(landscape);
}

void HudLayout::Apply(bool landscape) {
  shown_ = landscape ? 1 : 0;
  for (HudPlacement& p : items) {
    engine::UiRect* rect = p.item.Get();
    if (!rect) continue;
    rect->anchorMin = rect->anchorMax = landscape ? p.landscapeAnchor : p.portraitAnchor;
    rect->pivot = landscape ? p.landscapePivot : p.portraitPivot;
    rect->SetAnchoredPosition(landscape ? p.landscapePosition : p.portraitPosition);
    const glm::vec2 size = landscape ? p.landscapeSize : p.portraitSize;
    if (size.x > 0.0f && size.y > 0.0f) rect->SetSizeDelta(size);
  }
  // The panel's own toggle: collapsed means toggled once.
  if (GameUI* ui = gameUI.Get(); ui && ui->SettingsToggle() == landscape) ui->ToggleSettingsButtonClick();
}

void FramePlayArea::Reflect(engine::FieldVisitor& v) {
  v.Visit("playMin", playMin);
  v.Visit("playMax", playMax);
  v.Visit("tallestProp", tallestProp);
}

void FramePlayArea::Update() {
  const glm::vec2 screen = GetScene().GetInput().ScreenSize();
  const engine::SceneObject* level = GameManager::instance ? GameManager::instance->CurrentScenePrefab() : nullptr;
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  if (framedAny_ && screen == framed_ && level == framedLevel_.Get()) return;
  framedLevel_ = const_cast<engine::SceneObject*>(level);
  framedAny_ = true;
  Frame(screen);
}

float FramePlayArea::PropTop(const engine::SceneObject* level) const {
  float top = playMax.y;
  if (!level) return top;
  const float width = playMax.x - playMin.x;
  for (const engine::MeshRenderer* mesh : level->GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!mesh->GetSceneObject().GetComponentInParent<engine::RigidBody>()) continue;
    const engine::MeshData& data = mesh->Mesh();
    const glm::mat4& toWorld = mesh->GetTransform().LocalToWorld();
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 local{(i & 1) ? data.BoundsMax().x : data.BoundsMin().x,
                            (i & 2) ? data.BoundsMax().y : data.BoundsMin().y,
                            (i & 4) ? data.BoundsMax().z : data.BoundsMin().z};
      const glm::vec3 w(toWorld * glm::vec4(local, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    const glm::vec3 centre = 0.5f * (lo + hi);
    // Only what stands in the play area, and nothing as wide as the room (water, a floor).
    if (centre.x < playMin.x || centre.x > playMax.x || centre.z < playMin.z || centre.z > playMax.z) continue;
    if (hi.x - lo.x >= width) continue;
    top = std::max(top, std::min(hi.y, tallestProp));
  }
  return top;
}

void FramePlayArea::Frame(glm::vec2 screen) {
  framed_ = screen;
  const engine::Camera* camera = GetSceneObject().GetComponent<engine::Camera>();
  if (!camera) return;
  engine::Transform& t = GetTransform();
  const glm::vec3 right = t.Right(), up = t.Up(), forward = t.Forward();
  const glm::vec4 rect = SafeFrame::PlayRect(screen);
  if (rect.z <= 0.0f || rect.w <= 0.0f) return;
  // The play rectangle in normalised device units (y up).
  const float l = rect.x / screen.x * 2.0f - 1.0f, r = (rect.x + rect.z) / screen.x * 2.0f - 1.0f;
  const float top = 1.0f - rect.y / screen.y * 2.0f, bottom = 1.0f - (rect.y + rect.w) / screen.y * 2.0f;
  const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  const float kx = tanHalf * (screen.x / screen.y), ky = tanHalf;
  // Corners in the camera's basis about the world origin. With the camera at
  // u right, w up and s forward of the origin, a corner at (X, Y, Z) is seen
  // at depth Z - s, and inside the rectangle when
  //   l kx (Z - s) <= X - u <= r kx (Z - s), and the same for Y, w, ky.
  framedMax_ = glm::vec3(playMax.x, PropTop(framedLevel_.Get()), playMax.z);
  std::array<glm::vec3, 8> corners{};
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 c{(i & 1) ? framedMax_.x : playMin.x, (i & 2) ? framedMax_.y : playMin.y,
                      (i & 4) ? framedMax_.z : playMin.z};
    corners[static_cast<size_t>(i)] = {glm::dot(c, right), glm::dot(c, up), glm::dot(c, forward)};
  }
  // For a forward offset s, the range of sideways offsets that keeps every
  // corner inside [lo, hi] of one axis; empty when lo > hi.
  auto range = [&](float s, int axis, float lo, float hi, float k, float& from, float& to) {
    from = -1e30f;
    to = 1e30f;
    for (const glm::vec3& c : corners) {
      const float depth = c.z - s;
      if (depth <= 0.0f) {
        from = 1e30f;
        return;
      }
      const float along = axis == 0 ? c.x : c.y;
      from = std::max(from, along - hi * k * depth);
      to = std::min(to, along - lo * k * depth);
    }
  };
  auto fits = [&](float s, float& u, float& w) {
    float u0, u1, w0, w1;
    range(s, 0, l, r, kx, u0, u1);
    range(s, 1, bottom, top, ky, w0, w1);
    if (u0 > u1 || w0 > w1) return false;
    u = 0.5f * (u0 + u1);
    w = 0.5f * (w0 + w1);
    return true;
  };
  // Nearer fills more; back far enough, everything fits.
  float nearest = -1000.0f, u = 0.0f, w = 0.0f;
  if (!fits(nearest, u, w)) return;
  float far = nearest, near = 1000.0f;
  for (const glm::vec3& c : corners) near = std::min(near, c.z);
  for (int i = 0; i < 60; ++i) {
    const float mid = 0.5f * (far + near);
    float mu, mw;
    if (fits(mid, mu, mw)) {
      far = mid;
      u = mu;
      w = mw;
    } else {
      near = mid;
    }
  }
  t.SetPosition(right * u + up * w + forward * far);
}

void KeepInPlayRect::Reflect(engine::FieldVisitor& v) { v.Visit("halfSize", halfSize); }

void KeepInPlayRect::LateUpdate() {
  if (auto* follow = GetSceneObject().GetComponent<engine::PositionConstraint>()) follow->Apply();
  engine::Camera* camera = engine::Camera::Main(GetScene());
  const glm::vec2 screen = GetScene().GetInput().ScreenSize();
  if (!camera || screen.x <= 0.0f || screen.y <= 0.0f) return;
  engine::Transform& t = GetTransform();
  glm::vec3 at = t.Position();
  glm::vec3 seen = camera->WorldToScreenPoint(at);
  if (seen.z <= 0.0f) return;
  // Window pixels per world unit at the panel's depth.
  glm::vec3 aside = camera->WorldToScreenPoint(at + camera->GetTransform().Right());
  float perUnit = std::abs(aside.x - seen.x);
  if (perUnit <= 0.0f) return;
  // Carried up toward the camera (the saucer lifting him away) the panel
  // would fill the screen: it goes back along its own line of sight until it
  // is seen no bigger than kLargestHalf of the screen's short side.
  const float largest = kLargestHalf * std::min(screen.x, screen.y);
  if (halfSize.x * perUnit > largest) {
    const glm::vec3 eye = camera->GetTransform().Position();
    at = eye + (at - eye) * (halfSize.x * perUnit / largest);
    seen = camera->WorldToScreenPoint(at);
    aside = camera->WorldToScreenPoint(at + camera->GetTransform().Right());
    perUnit = std::abs(aside.x - seen.x);
    if (seen.z <= 0.0f || perUnit <= 0.0f) return;
    t.SetPosition(at);
  }
  const glm::vec2 half = halfSize * perUnit;
  const glm::vec4 rect = SafeFrame::PlayRect(screen);
  glm::vec2 shift{0.0f};
  // When the panel is bigger than the rectangle, its top-left corner wins.
  if (seen.x + half.x > rect.x + rect.z) shift.x = rect.x + rect.z - (seen.x + half.x);
  if (seen.x - half.x < rect.x) shift.x = rect.x - (seen.x - half.x);
  if (seen.y + half.y > rect.y + rect.w) shift.y = rect.y + rect.w - (seen.y + half.y);
  if (seen.y - half.y < rect.y) shift.y = rect.y - (seen.y - half.y);
  if (shift == glm::vec2(0.0f)) return;
  // Screen y grows down; the camera's up is world up on screen.
  const glm::vec3 move = camera->GetTransform().Right() * (shift.x / perUnit) - camera->GetTransform().Up() * (shift.y / perUnit);
  t.SetPosition(at + move);
}

}  // namespace game
