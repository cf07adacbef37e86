/*
 * Checks pooled render textures by asking for them through static functions and comparing pointers
 * and pool counts after each step. `RenderTestScene` supplies the renderer and a null backend that
 * counts blits and GUI textures but holds no pixels. Format support follows that backend, and a
 * request reuses a released texture only when both size and format match. The pool empties with
 * the scene's renderer, so pooled pointers must not be used after `world` is gone.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace {

using engine::RenderTexture;

TEST(RenderTexturePool, ReleasedTexturesAreReusedBySize) {
  RenderTestScene world;
  RenderTexture* a = RenderTexture::GetTemporary(1024, 1024);
  RenderTexture* b = RenderTexture::GetTemporary(1024, 1024);
  EXPECT_NE(a, b) << "both are in use";
  EXPECT_EQ(RenderTexture::PoolInUse(), 2);
  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::PoolInUse(), 1);
  RenderTexture* small = RenderTexture::GetTemporary(256, 128);
  EXPECT_NE(small, a) << "a different size never takes a released texture";
  EXPECT_EQ(small->Width(), 256);
  EXPECT_EQ(small->Height(), 128);
  // The pool holds `a` (released), `b` and `small`. The released 1024 texture fits, so four
  // requests have made three textures, and the size stays 3.
  EXPECT_EQ(RenderTexture::GetTemporary(1024, 1024), a);
  EXPECT_EQ(RenderTexture::PoolSize(), 3);
  EXPECT_EQ(RenderTexture::PoolInUse(), 3);
}

TEST(RenderTexturePool, EmptiesWithTheRenderer) {
  {
    RenderTestScene world;
    RenderTexture::GetTemporary(64, 64);
    EXPECT_EQ(RenderTexture::PoolSize(), 1);
  }
  // The 64x64 texture was never released, so teardown has to drop textures still in use as well.
  EXPECT_EQ(RenderTexture::PoolSize(), 0);
}

TEST(RenderTextureNullBackend, KeepsSizeAndFormatAndCopiesNothing) {
  RenderTestScene world;
  RenderTexture* source = RenderTexture::GetTemporary(1024, 1024);
  RenderTexture* target = RenderTexture::GetTemporary(1024, 1024);
  engine::Material fade("shaders/blit");
  RenderTexture::Blit(source, target, &fade);
  RenderTexture::Blit(source, target);
  EXPECT_EQ(world.backend->Blits(), 2);
  EXPECT_EQ(target->Width(), 1024);
  EXPECT_EQ(target->GetFormat(), RenderTexture::Format::RGBA32F);
  std::vector<float> pixels;
  EXPECT_FALSE(target->ReadPixels(pixels)) << "no pixels under the null backend";
}

TEST(RenderTextureFormats, SupportComesFromTheActiveBackendAndThePoolKeepsFormatsApart) {
  // Asked before `world` exists, because building it brings in a backend that answers from then
  // on.
  EXPECT_TRUE(RenderTexture::SupportsFormat(RenderTexture::Format::RGBA32F)) << "no renderer: nothing to refuse";
  RenderTestScene world;
  EXPECT_TRUE(RenderTexture::SupportsFormat(RenderTexture::Format::RGBA32F));
  world.backend->SetFloat32TargetsSupported(false);
  EXPECT_FALSE(RenderTexture::SupportsFormat(RenderTexture::Format::RGBA32F));
  EXPECT_TRUE(RenderTexture::SupportsFormat(RenderTexture::Format::RGBA16F));

  RenderTexture* half = RenderTexture::GetTemporary(8, 8, RenderTexture::Format::RGBA16F);
  EXPECT_EQ(half->GetFormat(), RenderTexture::Format::RGBA16F);
  RenderTexture::ReleaseTemporary(half);
  RenderTexture* full = RenderTexture::GetTemporary(8, 8);
  EXPECT_NE(full, half) << "a released half-float texture is not handed out for a full-float request";
  // The backend refuses RGBA32F by now, so the check reads the format asked for, not the one in
  // use.
  EXPECT_EQ(full->RequestedFormat(), RenderTexture::Format::RGBA32F);
  EXPECT_EQ(RenderTexture::GetTemporary(8, 8, RenderTexture::Format::RGBA16F), half);
}

class Drawer final : public engine::Component {
  RAGNAP_COMPONENT(Drawer)

 public:
  RenderTexture* texture = nullptr;
  void OnGui() override { GetScene().GetRenderer()->DrawTexture({10, 10, 200, 200}, texture); }
};

TEST(ImmediateGui, TexturesQueuedInOnGuiReachThePresentOnce) {
  RenderTestScene world;
  // Declared after `world`, so it is destroyed first, while the renderer still exists.
  RenderTexture target(32, 32);
  Drawer& drawer = world.scene.CreateObject("Debug").AddComponent<Drawer>();
  drawer.texture = &target;
  world.Frame();
  EXPECT_EQ(world.backend->LastGuiTextures(), 1u);
  drawer.SetEnabled(false);
  world.Frame();
  EXPECT_EQ(world.backend->LastGuiTextures(), 0u) << "immediate mode: nothing carries over";
}

}  // namespace
