#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/scene/SceneSystem.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleEffect;
class RenderTexture;
class Scene;
struct Texture;

/// Collects the scene's cameras, lights, mesh renderers, lines and particles
/// each frame and hands them to a backend. Registers itself with the scene
/// (as a system and as the scene's renderer) and unregisters when destroyed.
///
/// Per frame (see FrameLoop.h): Render() draws the 3D scene; OnGui queues
/// DrawTexture calls; Present() draws the UI list (filled by the UI system in
/// its own Render, which runs first since it is registered first), then the
/// OnGui textures. The window swap is the app shell's, after Present.
class Renderer final : public SceneSystem {
 public:
  Renderer(Scene& scene, std::unique_ptr<RenderBackend> backend);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Scene lighting: ambient = ambientColor * ambientIntensity. Levels dim and
  /// restore the intensity.
  float ambientIntensity = 1.0f;
  glm::vec4 ambientColor{0.48f, 0.50f, 0.56f, 1.0f};
  /// Cleared to when there is no camera (a camera clears to its own colour).
  glm::vec4 backgroundColor{0.80f, 0.90f, 0.98f, 1.0f};

  /// This frame's UI, drawn after the 3D scene. The UI system clears and
  /// refills it in its Render; the renderer only reads it.
  UiDrawList& UiList() { return uiList_; }

  /// Immediate mode, from OnGui: a texture in a window-pixel rectangle
  /// (x, y, w, h, origin top left), drawn over the UI at Present, this frame only.
  void DrawTexture(glm::vec4 screenRect, const Texture* texture, glm::vec4 tint = glm::vec4(1.0f));
  /// `alphaBlend` false: drawn opaque, its alpha shown as nothing (a paint map as it is).
  void DrawTexture(glm::vec4 screenRect, const RenderTexture* texture, glm::vec4 tint = glm::vec4(1.0f),
                   bool alphaBlend = true);
  /// The OnGui textures queued so far this frame.
  const std::vector<GuiTextureDraw>& QueuedGuiTextures() const { return guiDraws_; }

  /// The size drawn into, in framebuffer pixels. Unset (0, 0): the input's
  /// screen size. The app shell sets it from the window's drawable size.
  void SetFramebufferSize(glm::ivec2 size) { framebufferSize_ = size; }
  glm::ivec2 FramebufferSize() const;

  /// Writes what was last drawn into the default framebuffer as a PNG. Call
  /// after a frame and before the window swaps. False with `error` set under
  /// the null backend or on a write failure.
  [[nodiscard]] bool SaveScreenshot(const std::string& pngPath, std::string& error);
  /// The same pixels in memory: RGBA8, rows from the top.
  [[nodiscard]] bool ReadScreenPixels(std::vector<uint8_t>& rgba, glm::ivec2& size, std::string& error);

  /// Off: under a backend that draws no pixels the 3D scene is not collected
  /// at all (headless runs, where nobody sees it). On by default, so that
  /// property tests on the null backend see every frame.
  void SetCollectWithoutPixels(bool collect) { collectWithoutPixels_ = collect; }
  /// Whether the 3D scene is collected each frame: purely visual game code
  /// (highlights, puffs) skips its work when it is not.
  bool Collects() const { return collectWithoutPixels_ || backend_->DrawsPixels(); }
  /// Off: frames are collected as usual but nothing is handed to the
  /// backend, so a run that only needs a few pictures (a screenshot script)
  /// does not pay for drawing every frame. On by default.
  void SetDrawing(bool on) { drawing_ = on; }
  bool Drawing() const { return drawing_; }

  /// Every camera, in creation order, live or not (Camera::Main reads this).
  const std::vector<Camera*>& Cameras() const { return cameras_; }

  RenderBackend& Backend() { return *backend_; }
  Scene& GetScene() { return scene_; }
  /// The frame as last collected by Render (for tests and debugging).
  const RenderFrame& LastFrame() const { return frame_; }

  /// The renderer most recently created and still alive; render textures use
  /// its backend. Null when there is none.
  static Renderer* Active();

  void Render() override;
  void Present() override;
  void OnComponentAdded(Component& component) override;
  void OnComponentDestroyed(Component& component) override;

 private:
  void Collect(Camera* camera);

  /// A line or a particle effect: both add camera-facing triangles, in creation order.
  struct EffectSource {
    LineRenderer* line = nullptr;
    ParticleEffect* particles = nullptr;
    Component* Get() const;
  };

  Scene& scene_;
  std::unique_ptr<RenderBackend> backend_;
  UiDrawList uiList_;
  std::vector<GuiTextureDraw> guiDraws_;
  RenderFrame frame_;
  glm::ivec2 framebufferSize_{0, 0};
  bool collectWithoutPixels_ = true;
  bool drawing_ = true;
  // What the renderer draws, kept as components come and go (creation order).
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<EffectSource> effects_;
  Renderer* previousActive_ = nullptr;
};

}  // namespace engine
