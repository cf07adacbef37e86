#include "engine/render/Renderer.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"

// Private to this file: tests that write their own PNG fixtures define the
// implementation too, and two public copies would clash at link time.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {
Renderer* gActive = nullptr;
}  // namespace

Renderer::Renderer(Scene& scene, std::unique_ptr<RenderBackend> backend)
    : scene_(scene), backend_(std::move(backend)) {
  assert(backend_);
  scene_.AddSystem(*this);
  scene_.SetRenderer(this);
  previousActive_ = gActive;
  gActive = this;
}

Renderer::~Renderer() {
  // Pooled textures hold this backend's GPU objects: free them while it lives.
  // A renderer made inside another one's lifetime (a tool, a test) leaves the
  // outer one's pool alone.
  if (gActive == this && previousActive_ == nullptr) RenderTexture::ClearPool();
  scene_.RemoveSystem(*this);
  if (scene_.GetRenderer() == this) scene_.SetRenderer(nullptr);
  if (gActive == this) gActive = previousActive_;
}

Renderer* Renderer::Active() { return gActive; }

glm::ivec2 Renderer::FramebufferSize() const {
  if (framebufferSize_.x > 0 && framebufferSize_.y > 0) return framebufferSize_;
  const glm::vec2 screen = scene_.GetInput().ScreenSize();
  return {std::max(1, static_cast<int>(screen.x)), std::max(1, static_cast<int>(screen.y))};
}

void Renderer::DrawTexture(glm::vec4 screenRect, const Texture* texture, glm::vec4 tint) {
  if (texture) guiDraws_.push_back({screenRect, texture, nullptr, tint});
}

void Renderer::DrawTexture(glm::vec4 screenRect, const RenderTexture* texture, glm::vec4 tint, bool alphaBlend) {
  if (texture) guiDraws_.push_back({screenRect, nullptr, texture, tint, alphaBlend});
}

namespace {

void PushQuad(std::vector<ColoredVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
  out.insert(out.end(), {{a, color}, {b, color}, {c, color}, {a, color}, {c, color}, {d, color}});
}

void AddLine(const LineRenderer& line, glm::vec3 cameraPosition, std::vector<ColoredVertex>& out) {
  const float half = std::max(line.width, 0.0f) * 0.5f;
  for (size_t i = 0; i + 1 < line.positions.size(); ++i) {
    const glm::vec3 a = line.positions[i], b = line.positions[i + 1];
    const glm::vec3 along = b - a;
    if (glm::dot(along, along) < 1e-12f) continue;
    // The strip's flat side faces the camera.
    glm::vec3 side = glm::cross(along, cameraPosition - 0.5f * (a + b));
    if (glm::dot(side, side) < 1e-12f) continue;
    side = glm::normalize(side) * half;
    PushQuad(out, a - side, b - side, b + side, a + side, line.color);
  }
}

void AddParticles(const ParticleEffect& effect, glm::vec3 right, glm::vec3 up, std::vector<ColoredVertex>& out) {
  for (const ParticleEffect::Particle& p : effect.Particles()) {
    const float life = effect.lifetime > 0.0f ? std::clamp(p.age / effect.lifetime, 0.0f, 1.0f) : 1.0f;
    // Shrink to half size and fade out over the lifetime: puffs dissolve rather than pop.
    const float half = 0.5f * effect.size * (1.0f - 0.5f * life);
    glm::vec4 color = effect.color;
    color.w *= 1.0f - life;
    const glm::vec3 r = right * half, u = up * half;
    PushQuad(out, p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, color);
  }
}

// Bodies and props, not rooms: a mesh whose world box is between these sizes
// on its longest side darkens what lies around it. Floors, walls and beds are
// bigger; eyes, buttons, wrists and hands smaller and not worth a slot (each
// slot costs every lit pixel near it a few instructions).
constexpr float kOccluderMinSize = 0.14f;
constexpr float kOccluderMaxSize = 0.9f;

/// A soft contact shadow for the mesh: a sphere the size of its world box,
/// which the lit shader treats as an ambient occluder.
void AddOccluder(const MeshDraw& draw, RenderFrame& f) {
  if (f.occluderCount >= RenderFrame::kMaxOccluders) return;
  if (draw.material->transparent || draw.tint.w < 1.0f) return;
  const glm::vec3 extent = draw.boundsMax - draw.boundsMin;
  const float longest = std::max({extent.x, extent.y, extent.z});
  if (longest < kOccluderMinSize || longest > kOccluderMaxSize) return;
  const float radius = (extent.x + extent.y + extent.z) / 6.0f;
  f.occluders[static_cast<size_t>(f.occluderCount)] = glm::vec4(0.5f * (draw.boundsMin + draw.boundsMax), radius);
  f.occluderMesh[static_cast<size_t>(f.occluderCount)] = static_cast<int>(f.meshes.size()) - 1;
  ++f.occluderCount;
}

}  // namespace

void Renderer::Collect(Camera* camera) {
  RenderFrame& f = frame_;
  f.viewportSize = FramebufferSize();
  f.lights.clear();
  f.meshes.clear();
  f.occluderCount = 0;
  f.effectTriangles.clear();
  if (camera) {
    f.view = camera->ViewMatrix();
    f.projection = camera->ProjectionMatrix();
    f.cameraPosition = camera->GetTransform().Position();
    f.clearColor = camera->backgroundColor;
    f.skyColor = camera->skyColor;
  } else {
    // No camera: an eye at the origin looking along +Z, like a default camera.
    f.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    f.projection = glm::perspective(glm::radians(60.0f),
                                    static_cast<float>(f.viewportSize.x) / static_cast<float>(f.viewportSize.y),
                                    0.1f, 200.0f);
    f.cameraPosition = glm::vec3(0.0f);
    f.clearColor = backgroundColor;
    f.skyColor = glm::vec4(0.0f);
  }
  f.ambient = glm::vec3(ambientColor) * std::max(ambientIntensity, 0.0f);

  const glm::mat4 cameraToWorld = glm::inverse(f.view);
  // View space x is right and y up on screen, whatever the handedness flip.
  const glm::vec3 right = glm::normalize(glm::vec3(cameraToWorld[0]));
  const glm::vec3 up = glm::normalize(glm::vec3(cameraToWorld[1]));

  for (Light* light : lights_) {
    if (light->IsDestroyed() || !light->IsActiveAndEnabled()) continue;
    LightData data;
    data.directional = light->type == Light::Type::Directional;
    data.direction = glm::normalize(light->GetTransform().Forward());
    data.position = light->GetTransform().Position();
    data.color = glm::vec3(light->color) * std::max(light->intensity, 0.0f);
    data.range = std::max(light->range, 1e-3f);
    data.castsShadows = data.directional && light->shadows;
    f.lights.push_back(data);
  }
  for (MeshRenderer* renderer : meshes_) {
    if (renderer->IsDestroyed() || !renderer->IsActiveAndEnabled()) continue;
    const MeshData& mesh = renderer->Mesh();
    MeshDraw draw{&mesh, &renderer->RenderMaterial(), renderer->GetTransform().LocalToWorld(), renderer->color};
    // World bounds of the transformed local box: its centre moved, and how
    // far each transformed half-extent reaches along each world axis (the
    // eight corners' bounds, at an eighth of the multiplies).
    const glm::vec3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
    const glm::vec3 half = 0.5f * (hi - lo);
    const glm::vec3 centre(draw.model * glm::vec4(0.5f * (lo + hi), 1.0f));
    const glm::vec3 reach = glm::abs(glm::vec3(draw.model[0])) * half.x +
                            glm::abs(glm::vec3(draw.model[1])) * half.y + glm::abs(glm::vec3(draw.model[2])) * half.z;
    draw.boundsMin = centre - reach;
    draw.boundsMax = centre + reach;
    f.meshes.push_back(draw);
    AddOccluder(draw, f);
  }
  // Room for every effect's full burst, playing or not, so the frame a puff
  // first starts (dust where a dragged bone lands) takes nothing from the heap.
  size_t effectRoom = f.effectTriangles.size();
  for (const EffectSource& source : effects_) {
    if (source.Get()->IsDestroyed()) continue;
    const size_t quads = source.line ? source.line->positions.size()
                                     : std::max(source.particles->Particles().capacity(),
                                                static_cast<size_t>(std::max(source.particles->count, 0)));
    effectRoom += 6 * quads;
  }
  f.effectTriangles.reserve(effectRoom);
  for (const EffectSource& source : effects_) {
    const Component* c = source.Get();
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    if (source.line) {
      AddLine(*source.line, f.cameraPosition, f.effectTriangles);
    } else {
      AddParticles(*source.particles, right, up, f.effectTriangles);
    }
  }
  // Backends with a light limit keep the first ones: suns before lamps. The
  // first sun alone casts shadows, so it leads. Each sun is rotated forward
  // past the lamps before it, in place (std::stable_partition would take a
  // buffer from the heap every frame; a room has a handful of lights).
  size_t suns = 0;
  for (size_t i = 0; i < f.lights.size(); ++i) {
    if (!f.lights[i].directional) continue;
    const auto first = f.lights.begin() + static_cast<std::ptrdiff_t>(suns);
    const auto sun = f.lights.begin() + static_cast<std::ptrdiff_t>(i);
    std::rotate(first, sun, sun + 1);
    ++suns;
  }
  for (size_t i = 1; i < f.lights.size(); ++i) f.lights[i].castsShadows = false;
}

void Renderer::Render() {
  if (!Collects()) return;
  Collect(Camera::Main(scene_));
  if (drawing_) backend_->DrawScene(frame_);
}

void Renderer::Present() {
  if (!drawing_) {
    guiDraws_.clear();
    return;
  }
  backend_->DrawUi(uiList_, frame_.projection * frame_.view, frame_.viewportSize);
  if (!guiDraws_.empty()) {
    // OnGui speaks window pixels; the framebuffer may be denser (high-dpi screens).
    const glm::vec2 screen = scene_.GetInput().ScreenSize();
    const glm::vec2 scale = glm::vec2(frame_.viewportSize) / glm::max(screen, glm::vec2(1.0f));
    for (GuiTextureDraw& draw : guiDraws_) draw.rect *= glm::vec4(scale, scale);
  }
  backend_->DrawGuiTextures(guiDraws_, frame_.viewportSize);
  guiDraws_.clear();
}

Component* Renderer::EffectSource::Get() const {
  return line ? static_cast<Component*>(line) : static_cast<Component*>(particles);
}

void Renderer::OnComponentAdded(Component& component) {
  if (auto* mesh = dynamic_cast<MeshRenderer*>(&component)) {
    meshes_.push_back(mesh);
  } else if (auto* light = dynamic_cast<Light*>(&component)) {
    lights_.push_back(light);
  } else if (auto* camera = dynamic_cast<Camera*>(&component)) {
    cameras_.push_back(camera);
  } else if (auto* line = dynamic_cast<LineRenderer*>(&component)) {
    effects_.push_back({line, nullptr});
  } else if (auto* particles = dynamic_cast<ParticleEffect*>(&component)) {
    effects_.push_back({nullptr, particles});
  }
}

void Renderer::OnComponentDestroyed(Component& component) {
  if (auto* mesh = dynamic_cast<MeshRenderer*>(&component)) {
    std::erase(meshes_, mesh);
    // The kept frame points at materials the renderer owned.
    frame_.meshes.clear();
  } else if (auto* light = dynamic_cast<Light*>(&component)) {
    std::erase(lights_, light);
  } else if (auto* camera = dynamic_cast<Camera*>(&component)) {
    std::erase(cameras_, camera);
  } else {
    std::erase_if(effects_, [&](const EffectSource& e) { return e.Get() == &component; });
  }
}

bool Renderer::ReadScreenPixels(std::vector<uint8_t>& rgba, glm::ivec2& size, std::string& error) {
  size = frame_.viewportSize;
  return backend_->ReadFramebuffer(size, rgba, error);
}

bool Renderer::SaveScreenshot(const std::string& pngPath, std::string& error) {
  std::vector<uint8_t> rgba;
  glm::ivec2 size;
  if (!ReadScreenPixels(rgba, size, error)) return false;
  if (!stbi_write_png(pngPath.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
    error = pngPath + ": cannot write the PNG";
    return false;
  }
  return true;
}

}  // namespace engine
