/*
 * Handles off-screen targets on the CPU side: a pool of reusable textures, and calls passed on to
 * the active renderer's backend. With no active renderer, blits and GPU releases do nothing, reads
 * fail and formats count as supported. Releasing a temporary only marks it free; its memory stays
 * until ClearPool, which has to run while the backend holding the GPU copies is still active.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cassert>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct PoolEntry {
  // Held by pointer so the texture's address survives when the vector grows; callers keep raw
  // pointers from GetTemporary.
  std::unique_ptr<RenderTexture> texture;
  bool inUse = false;
};

// Main thread only, like the rest of the runtime.
std::vector<PoolEntry>& Pool() {
  static std::vector<PoolEntry> pool;
  return pool;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, Format format)
    : format_(format), width_(std::max(width, 1)), height_(std::max(height, 1)), requested_(format) {
  assert(width > 0 && height > 0);
}

RenderTexture::~RenderTexture() {
  if (Renderer* renderer = Renderer::Active()) renderer->Backend().ReleaseRenderTexture(*this);
}

bool RenderTexture::SupportsFormat(Format format) {
  Renderer* renderer = Renderer::Active();
  return !renderer || renderer->Backend().SupportsRenderTextureFormat(format);
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, Format format) {
  for (PoolEntry& entry : Pool()) {
    // Compares the requested format, not the actual one: a texture that fell back from RGBA32F to
    // RGBA16F would otherwise never match again, and the pool would grow with each request.
    if (!entry.inUse && entry.texture->Width() == width && entry.texture->Height() == height &&
        entry.texture->RequestedFormat() == format) {
      entry.inUse = true;
      return entry.texture.get();
    }
  }
  Pool().push_back({std::make_unique<RenderTexture>(width, height, format), true});
  return Pool().back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  for (PoolEntry& entry : Pool()) {
    if (entry.texture.get() == texture) {
      entry.inUse = false;
      return;
    }
  }
  assert(texture == nullptr && "ReleaseTemporary takes textures from GetTemporary");
}

int RenderTexture::PoolSize() { return static_cast<int>(Pool().size()); }

int RenderTexture::PoolInUse() {
  return static_cast<int>(std::count_if(Pool().begin(), Pool().end(), [](const PoolEntry& e) { return e.inUse; }));
}

// Textures still in use are destroyed too, so pointers from GetTemporary must not be used
// afterwards.
void RenderTexture::ClearPool() { Pool().clear(); }

void RenderTexture::Blit(const RenderTexture* source, RenderTexture* destination, Material* material) {
  if (!destination) return;
  if (Renderer* renderer = Renderer::Active()) renderer->Backend().Blit(nullptr, source, *destination, material);
}

void RenderTexture::Blit(const Texture* source, RenderTexture* destination, Material* material) {
  if (!destination) return;
  if (Renderer* renderer = Renderer::Active()) renderer->Backend().Blit(source, nullptr, *destination, material);
}

bool RenderTexture::ReadPixels(std::vector<float>& rgba) const {
  Renderer* renderer = Renderer::Active();
  return renderer && renderer->Backend().ReadRenderTexture(*this, rgba);
}

}  // namespace engine
