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
  void DrawTexture(glm::vec4 screenRect, const RenderTexture* texture, glm::vec4 tint = glm::vec4(1.0f));

  /// The size drawn into, in framebuffer pixels. Unset (0, 0): the input's
  /// screen size. The app shell sets it from the window's drawable size.
  void SetFramebufferSize(glm::ivec2 size) { framebufferSize_ = size; }
  glm::ivec2 FramebufferSize() const;

  /// Writes what was last drawn into the default framebuffer as a PNG. Call
  /// after a frame and before the window swaps. False with `error` set under
  /// the null backend or on a write failure.
  bool SaveScreenshot(const std::string& pngPath, std::string& error);
  /// The same pixels in memory: RGBA8, rows from the top.
  bool ReadScreenPixels(std::vector<uint8_t>& rgba, glm::ivec2& size, std::string& error);

  RenderBackend& Backend() { return *backend_; }
  Scene& GetScene() { return scene_; }
  /// The frame as last collected by Render (for tests and debugging).
  const RenderFrame& LastFrame() const { return frame_; }

  /// The renderer most recently created and still alive; render textures use
  /// its backend. Null when there is none.
  static Renderer* Active();

  void Render() override;
  void Present() override;
  void OnComponentDestroyed(Component& component) override;

 private:
  void Collect(Camera* camera);

  Scene& scene_;
  std::unique_ptr<RenderBackend> backend_;
  UiDrawList uiList_;
  std::vector<GuiTextureDraw> guiDraws_;
  RenderFrame frame_;
  glm::ivec2 framebufferSize_{0, 0};
  Renderer* previousActive_ = nullptr;
};

}  // namespace engine
