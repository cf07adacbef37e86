#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Material;
struct Texture;

/// An off-screen colour target of four float channels (RGBA32F, or RGBA16F
/// where the GPU cannot render to 32-bit floats; the backend logs that once).
/// With the null backend it keeps its size and nothing else: Blit copies no
/// pixels and ReadPixels answers false.
class RenderTexture {
 public:
  enum class Format { RGBA32F, RGBA16F };

  /// `format` is what is asked for; see GetFormat for what the GPU gave.
  explicit RenderTexture(int width, int height, Format format = Format::RGBA32F);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// What the GPU copy really is (the requested format until the backend had to fall back).
  Format GetFormat() const { return format_; }
  Format RequestedFormat() const { return requested_; }

  /// Whether the active renderer's GPU can render into `format` (true with
  /// no renderer). Ask before making a texture to choose a fallback yourself.
  static bool SupportsFormat(Format format);

  /// A pooled texture of that size: a released one of the same size if there
  /// is one, else a new one. Give it back with ReleaseTemporary; the pool owns it.
  static RenderTexture* GetTemporary(int width, int height, Format format = Format::RGBA32F);
  static void ReleaseTemporary(RenderTexture* texture);
  /// Pooled textures, in use or free (for tests and leak checks).
  static int PoolSize();
  static int PoolInUse();
  /// Frees every pooled texture. The outermost renderer does this when it goes.
  static void ClearPool();

  /// Full-screen copy of `source` into `destination` through `material`'s
  /// shader (default: a plain copy); the material sees the source as
  /// "_MainTex". Needs a live GL renderer; otherwise nothing happens.
  static void Blit(const RenderTexture* source, RenderTexture* destination, Material* material = nullptr);
  static void Blit(const Texture* source, RenderTexture* destination, Material* material = nullptr);

  /// Reads the GPU copy back as floats, width * height * 4, rows from the top.
  /// False under the null backend or before anything was drawn into it.
  bool ReadPixels(std::vector<float>& rgba) const;

  /// The backend's handles (0: not created yet).
  mutable uint32_t gpuTexture = 0;
  mutable uint32_t gpuFramebuffer = 0;
  mutable Format format_ = Format::RGBA32F;

 private:
  int width_;
  int height_;
  Format requested_;
};

}  // namespace engine
