#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

/// OpenGL ES 3.0 drawing into the context current on this thread (the SDL
/// window's, see SdlApp). Shaders are content files under `contentRoot`
/// ("shaders/lit.vert" ...); text uses content "fonts/DejaVuSans.ttf".
class GlesBackend final : public RenderBackend {
 public:
  /// The sun's shadow map, texels a side, unless asked otherwise. A mid
  /// phone's GPU draws the depth pass at a quarter of 2048's fill and keeps
  /// 4 MB instead of 16; over the play area that is still under 2 cm a
  /// texel, which the soft filtering hides.
  static constexpr int kDefaultShadowMapSize = 1024;

  /// Null with `error` set when no GL ES 3 context is current or the built-in
  /// shaders cannot be read. Programs are built when first drawn with (one
  /// that does not build is warned about once and drawn with the default
  /// shader). `shadowMapSize` is clamped to 256 ... the GPU's limit.
  static std::unique_ptr<GlesBackend> Create(const std::filesystem::path& contentRoot, std::string& error,
                                             int shadowMapSize = kDefaultShadowMapSize);
  int ShadowMapSize() const;
  ~GlesBackend() override;

  bool DrawsPixels() const override { return true; }
  void DrawScene(const RenderFrame& frame) override;
  void DrawUi(const UiDrawList& list, const glm::mat4& viewProjection, glm::ivec2 viewportSize) override;
  void DrawGuiTextures(const std::vector<GuiTextureDraw>& draws, glm::ivec2 viewportSize) override;
  void Blit(const Texture* texture, const RenderTexture* source, RenderTexture& destination,
            const Material* material) override;
  bool ReadRenderTexture(const RenderTexture& texture, std::vector<float>& rgba) override;
  [[nodiscard]] bool ReadFramebuffer(glm::ivec2 size, std::vector<uint8_t>& rgba, std::string& error) override;
  void ReleaseRenderTexture(RenderTexture& texture) override;
  bool SupportsRenderTextureFormat(RenderTexture::Format format) const override;
  /// Programs built from then on are kept in `folder` as the driver's
  /// binaries (one file each, keyed by the driver and the sources) and loaded
  /// from there on the next start; a kept file that is damaged, cut short,
  /// from another driver or refused is compiled again and replaced.
  void KeepProgramsIn(const std::filesystem::path& folder) override;

  struct State;

 private:
  GlesBackend();
  /// Renders the first sun's shadow map; false when nothing casts this frame.
  bool DrawShadowMap(const RenderFrame& frame, glm::mat4& shadowMatrix);
  /// The gradient behind everything (when the frame has a sky), drawn after
  /// the opaque meshes where they left the far plane showing.
  void DrawBackdrop(const RenderFrame& frame);
  std::unique_ptr<State> state_;
};

}  // namespace engine
