#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

/// Draws nothing and keeps nothing on the GPU: headless runs and property
/// tests. It remembers the last frame it was given so tests can see what the
/// renderer collected (lights, draws, clear colour).
class NullBackend final : public RenderBackend {
 public:
  bool DrawsPixels() const override { return false; }
  void DrawScene(const RenderFrame& frame) override {
    // As much room as the renderer made for effects, so the copy of the frame
    // a puff first appears in does not take from the heap either.
    lastFrame_.effectTriangles.reserve(frame.effectTriangles.capacity());
    lastFrame_ = frame;
  }
  void DrawUi(const UiDrawList& list, const glm::mat4& viewProjection, glm::ivec2 viewportSize) override;
  void DrawGuiTextures(const std::vector<GuiTextureDraw>& draws, glm::ivec2 viewportSize) override;
  void Blit(const Texture*, const RenderTexture*, RenderTexture&, const Material*) override { ++blits_; }
  bool ReadRenderTexture(const RenderTexture&, std::vector<float>&) override { return false; }
  [[nodiscard]] bool ReadFramebuffer(glm::ivec2, std::vector<uint8_t>&, std::string& error) override;
  void ReleaseRenderTexture(RenderTexture&) override {}
  bool SupportsRenderTextureFormat(RenderTexture::Format format) const override {
    return !(format == RenderTexture::Format::RGBA32F && !float32Targets_);
  }
  /// Plays a GPU without 32-bit float colour targets (fallback tests).
  void SetFloat32TargetsSupported(bool supported) { float32Targets_ = supported; }

  const RenderFrame& LastFrame() const { return lastFrame_; }
  /// UI items and OnGui textures of the last frame.
  size_t LastUiItems() const { return lastUiItems_; }
  size_t LastGuiTextures() const { return lastGuiTextures_; }
  int Blits() const { return blits_; }

 private:
  RenderFrame lastFrame_;
  size_t lastUiItems_ = 0;
  size_t lastGuiTextures_ = 0;
  int blits_ = 0;
  bool float32Targets_ = true;
};

}  // namespace engine
