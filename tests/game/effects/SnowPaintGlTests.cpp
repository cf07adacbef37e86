/*
 * Paints marks with the real shader in a GL window and reads the texture back to check position,
 * strength and edges. SetUp opens the window, then creates the backend and renderer, then the map
 * and brush that SplatMap::Paint works with. It needs a display, so the tests are skipped where no
 * window can be opened.
 */
#include <gtest/gtest.h>

#include "../../engine/render/TestWindow.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/effects/SplatMap.h"

namespace game::testing {
namespace {

// The shipped paint shader on a real GL context: marks land at their
// texture coordinate, add up, and stop at the texture's edge.
class SnowPaintGl : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    app_ = OpenTestWindow(64, 64, false, error);
    if (!app_) GTEST_SKIP() << "no GL window can be opened here (" << error << "); CI runs this under xvfb-run -a";
    auto backend = engine::GlesBackend::Create(RAGNAP_SOURCE_DIR "/content", error);
    // A missing window skips the test, but once there is one, a backend that cannot be created
    // counts as a failure.
    ASSERT_TRUE(backend) << error;
    renderer_ = std::make_unique<engine::Renderer>(scene_, std::move(backend));
    map_ = SplatMap::MakeMap("test");
    brush_ = SplatMap::MakeDrawMaterial("shaders/snow_paint");
  }
  // Order matters: the map gives up its GL texture while the renderer and context still exist, and
  // the window goes last.
  void TearDown() override {
    map_.reset();
    renderer_.reset();
    app_.reset();
  }
  /// Red of the texel at texture coordinate (u, v): v = 0 is the first row
  /// read back.
  float Red(const std::vector<float>& rgba, float u, float v) const {
    const int n = SplatMap::kSize;
    // A coordinate of exactly 1 would give column n, one past the end, so it is held at n - 1. The
    // index is multiplied by 4 below because each texel has four floats.
    const int x = std::min(static_cast<int>(u * n), n - 1), y = std::min(static_cast<int>(v * n), n - 1);
    return rgba[(static_cast<size_t>(y) * n + x) * 4];
  }

  std::unique_ptr<engine::SdlApp> app_;
  engine::Scene scene_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<engine::RenderTexture> map_;
  std::unique_ptr<engine::Material> brush_;
};

TEST_F(SnowPaintGl, MarksLandAtTheirCoordinateAndAddUp) {
  // The point is off centre in both directions, so a mirrored or flipped mark would land on a
  // texel that is checked to be empty.
  SplatMap::Paint(*brush_, *map_, {0.25f, 0.75f}, 0.4f, 0.05f);
  std::vector<float> rgba;
  ASSERT_TRUE(map_->ReadPixels(rgba));
  EXPECT_NEAR(Red(rgba, 0.25f, 0.75f), 0.4f, 0.02f);
  EXPECT_EQ(Red(rgba, 0.75f, 0.25f), 0.0f) << "not mirrored";
  EXPECT_EQ(Red(rgba, 0.25f, 0.25f), 0.0f) << "not flipped in v";
  SplatMap::Paint(*brush_, *map_, {0.25f, 0.75f}, 0.4f, 0.05f);
  SplatMap::Paint(*brush_, *map_, {0.25f, 0.75f}, 0.4f, 0.05f);
  ASSERT_TRUE(map_->ReadPixels(rgba));
  // Three marks of 0.4 add up to 1.2, which is cut to 1.
  EXPECT_NEAR(Red(rgba, 0.25f, 0.75f), 1.0f, 1e-3f) << "three marks saturate at 1";
  EXPECT_EQ(rgba[1], 0.0f) << "only red is painted";
}

TEST_F(SnowPaintGl, AMarkAtTheEdgeStaysOnItsSideOfTheTexture) {
  struct Case {
    glm::vec2 at;
    glm::vec2 inside;    // painted
    glm::vec2 opposite;  // where a wrapped mark would show
  };
  const Case cases[] = {{{1.0f, 0.5f}, {0.999f, 0.5f}, {0.0f, 0.5f}},
                        {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.999f, 0.999f}},
                        {{0.5f, 1.0f}, {0.5f, 0.999f}, {0.5f, 0.0f}}};
  for (const Case& c : cases) {
    // A fresh map for each case keeps earlier marks from showing up at the opposite edge.
    map_ = SplatMap::MakeMap("test");
    SplatMap::Paint(*brush_, *map_, c.at, 1.0f, 0.05f);
    std::vector<float> rgba;
    ASSERT_TRUE(map_->ReadPixels(rgba));
    EXPECT_GT(Red(rgba, c.inside.x, c.inside.y), 0.9f) << c.at.x << "," << c.at.y;
    EXPECT_EQ(Red(rgba, c.opposite.x, c.opposite.y), 0.0f) << c.at.x << "," << c.at.y;
  }
  // Painting must have returned its temporary textures to the pool.
  EXPECT_EQ(engine::RenderTexture::PoolInUse(), 0);
}

}  // namespace
}  // namespace game::testing
