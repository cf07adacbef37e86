#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/scene/Scene.h"
#include "game/effects/DrawWithMouse.h"
#include "game/effects/DrawWithMovement.h"
#include "game/effects/Road.h"

namespace game::testing {
namespace {

/// The real game (null renderer: marks are counted as blits) with a 4 x 4
/// snow plane built into the level, at the origin or (for probes) off to the
/// side, clear of the level's own things.
class SnowTest : public GameFixture {
 protected:
  static constexpr float kAside = 20.0f;
  // Tests that loop over cases call Reset and then this again, to get a new level without the
  // objects of the case before.
  void SetUp() override { Boot(); }
  engine::NullBackend& Backend() { return static_cast<engine::NullBackend&>(runtime->Renderer().Backend()); }
  // The plane is 4 wide and centred on x, so a hit at distance d from its centre has the
  // coordinate d / 4 + 0.5. As a child of the level it disappears along with it.
  engine::SceneObject& Snow(float x = 0.0f) {
    engine::SceneObject& snow = runtime->Scene().CreateObject("Snow", &Level()->GetTransform());
    snow.GetTransform().SetPosition({x, 0.02f, 0.0f});
    snow.AddComponent<engine::PlaneCollider>().SetSize({4.0f, 4.0f});
    auto& mesh = snow.AddComponent<engine::MeshRenderer>();
    mesh.mesh = engine::PrimitiveMesh::Plane;
    return snow;
  }
  DrawWithMouse& MousePainter(bool debug = true) {
    engine::SceneObject& snow = Snow();
    snow.SetActive(false);  // wired while off, as content is
    auto& painter = snow.AddComponent<DrawWithMouse>();
    painter._camera = engine::Camera::Main(runtime->Scene());
    painter._drawShader = "shaders/snow_paint";
    painter._brushSize = 0.03f;
    painter._brushStrength = 0.5f;
    // Only switched off, never on: the debug view is on by default, and the test of that view
    // relies on it.
    if (!debug) painter.DebugGUI = false;
    snow.SetActive(true);
    Frame();
    return painter;
  }
  // `target` is the snow to be marked, while the ray starts from the probe itself. The fields are
  // filled in after the component is added but before the first frame runs.
  DrawWithMovement& ProbePainter(engine::SceneObject& target, glm::vec3 probeAt) {
    engine::SceneObject& probe = runtime->Scene().CreateObject("Probe", &Level()->GetTransform());
    probe.GetTransform().SetPosition(probeAt);
    auto& painter = probe.AddComponent<DrawWithMovement>();
    painter.target = &target;
    painter._drawShader = "shaders/snow_paint";
    painter._ray = &probe.GetTransform();
    painter._brushSize = 0.02f;
    painter._brushStrength = 1.0f;
    // Over snow this frame may already leave a mark, so callers must read the blit count after
    // this returns.
    Frame();
    return painter;
  }
};

TEST_F(SnowTest, MousePaintsOneMarkPerHeldFrameAndNothingWhileUp) {
  DrawWithMouse& painter = MousePainter();
  ASSERT_NE(painter.Splat().Texture(), nullptr);
  const int before = Backend().Blits();
  Frames(5);
  EXPECT_EQ(Backend().Blits(), before) << "pointer up: nothing";
  // x = 1 gives u = 1 / 4 + 0.5 = 0.75, and z = -0.5 gives v = -0.5 / 4 + 0.5 = 0.375.
  const glm::vec2 at = ScreenOf({1.0f, 0.02f, -0.5f});
  Input().Press(at);
  Frames(4);  // held, not moving
  // Four held frames make four marks of two blits, eight in all, although the pointer stays still.
  EXPECT_EQ(Backend().Blits(), before + 4 * 2) << "two passes per mark, one mark a frame";
  EXPECT_NEAR(painter.Splat().LastHit().textureCoord.x, 0.75f, 0.01f);
  EXPECT_NEAR(painter.Splat().LastHit().textureCoord.y, 0.375f, 0.01f);
  const glm::vec4 c = painter.Splat().DrawMaterial()->GetVector("_Coordinate");
  EXPECT_NEAR(c.x, 0.75f, 0.01f);
  EXPECT_EQ(c.z, 0.0f);
  EXPECT_EQ(painter.Splat().DrawMaterial()->GetFloat("_Strength"), 0.5f);
  EXPECT_EQ(painter.Splat().DrawMaterial()->GetFloat("_Size"), 0.03f);
  EXPECT_EQ(painter.Splat().DrawMaterial()->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  Input().Release(at);
  Frames(3);
  EXPECT_EQ(Backend().Blits(), before + 4 * 2) << "released: nothing more";
  EXPECT_EQ(engine::RenderTexture::PoolInUse(), 0) << "each temporary is given back in its frame";
}

TEST_F(SnowTest, PaintMapIsAFullFloatSquareOnTheRenderersOwnMaterial) {
  DrawWithMouse& painter = MousePainter();
  engine::RenderTexture& map = *painter.Splat().Texture();
  EXPECT_EQ(map.Width(), 1024);
  EXPECT_EQ(map.Height(), 1024);
  EXPECT_EQ(map.GetFormat(), engine::RenderTexture::Format::RGBA32F);
  auto* renderer = painter.GetSceneObject().GetComponent<engine::MeshRenderer>();
  // The renderer must have a material of its own, otherwise the paint map would show on everything
  // that shares the material.
  EXPECT_TRUE(renderer->HasInstance());
  EXPECT_EQ(painter.Splat().SnowMaterial(), &renderer->GetMaterial());
  EXPECT_EQ(renderer->GetMaterial().GetRenderTexture("_Splat"), &map);
}

TEST_F(SnowTest, WithoutFullFloatTargetsTheMapFallsBackToHalfFloatsAndSaysSo) {
  // Support is switched off before the painter exists, since the format is chosen when its map is
  // made.
  Backend().SetFloat32TargetsSupported(false);
  DrawWithMouse& painter = MousePainter();
  EXPECT_EQ(painter.Splat().Texture()->GetFormat(), engine::RenderTexture::Format::RGBA16F);
  EXPECT_EQ(log.CountStartingWith("DrawWithMouse Snow: ARGB float render textures are not supported here"), 1);
  // Its marks borrow temporaries of the same format.
  Input().Press(ScreenOf({0.0f, 0.02f, 0.0f}));
  Frame();
  EXPECT_EQ(engine::RenderTexture::PoolInUse(), 0);
  // With none in use but some in the pool, temporaries were really borrowed for the mark and then
  // returned.
  EXPECT_GT(engine::RenderTexture::PoolSize(), 0);
}

TEST_F(SnowTest, DebugViewFillsTheTopLeftSquareUnlessTurnedOff) {
  for (const bool debug : {true, false}) {
    Reset();
    SetUp();
    MousePainter(debug);
    Frame();
    // The view is the only GUI texture expected, so the count is one or nothing.
    EXPECT_EQ(Backend().LastGuiTextures(), debug ? 1u : 0u) << "DebugGUI " << debug;
  }
}

TEST_F(SnowTest, ProbePaintsEveryFrameWhereverItsRayLands) {
  struct Case {
    const char* name;
    glm::vec3 probe;
    glm::vec2 uv;
  };
  // On a box the ray meets no texture coordinates: (0, 0). At the plane's
  // very edge the coordinate is the texture's edge, not past it.
  const Case cases[] = {
      {"middle of the snow", {0.0f, 1.0f, 0.0f}, {0.5f, 0.5f}},
      {"edge of the snow", {1.999f, 1.0f, 1.0f}, {1.0f, 0.75f}},
      {"corner of the snow", {-1.999f, 1.0f, -1.999f}, {0.0f, 0.0f}},
      {"a box on the snow", {-1.0f, 1.0f, 1.0f}, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    Reset();
    SetUp();
    const glm::vec3 aside(kAside, 0.0f, 0.0f);
    engine::SceneObject& snow = Snow(kAside);
    engine::SceneObject& box = runtime->Scene().CreateObject("Box", &Level()->GetTransform());
    // The box sits above the snow and right below the probe of the last case, so that ray meets
    // the box first. In the other cases it is out of the way.
    box.GetTransform().SetPosition(aside + glm::vec3(-1.0f, 0.2f, 1.0f));
    box.AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
    DrawWithMovement& painter = ProbePainter(snow, aside + c.probe);
    const int before = Backend().Blits();
    Frames(3);
    // Three frames of two blits each, with a probe that does not move.
    EXPECT_EQ(Backend().Blits(), before + 6) << c.name << ": at rest it keeps painting";
    EXPECT_NEAR(painter.Splat().LastHit().textureCoord.x, c.uv.x, 1e-3f) << c.name;
    EXPECT_NEAR(painter.Splat().LastHit().textureCoord.y, c.uv.y, 1e-3f) << c.name;
    EXPECT_EQ(snow.GetComponent<engine::MeshRenderer>()->GetMaterial().GetRenderTexture("_Splat"),
              painter.Splat().Texture())
        << c.name;
  }
}

TEST_F(SnowTest, ProbeOverNothingPaintsNothingAndBrushSizeIsSettable) {
  engine::SceneObject& snow = Snow(kAside);
  // At x = 50 and z = 30 the probe is far off the plane around x = 20, so its ray finds nothing to
  // mark.
  DrawWithMovement& painter = ProbePainter(snow, {kAside + 30.0f, 1.0f, 30.0f});
  const int before = Backend().Blits();
  Frames(3);
  EXPECT_EQ(Backend().Blits(), before);
  painter.UpdateBrushSize(0.2f);
  EXPECT_EQ(painter._brushSize, 0.2f);
}

TEST_F(SnowTest, RoadScrollsItsOwnMaterialAlongVWithoutWrapping) {
  for (const float speed : {0.5f, -0.5f}) {
    Reset();
    SetUp();
    engine::SceneObject& road = runtime->Scene().CreateObject("Road", &Level()->GetTransform());
    road.AddComponent<engine::MeshRenderer>();
    // Switched off while the component is added, so the speed is in place before the road first
    // runs.
    road.SetActive(false);
    road.AddComponent<Road>().speed = speed;
    road.SetActive(true);
    Frame();
    Seconds(4.0f);
    const glm::vec2 offset = road.GetComponent<engine::MeshRenderer>()->GetMaterial().MainTextureOffset();
    EXPECT_EQ(offset.x, 0.0f);
    // Four seconds at 0.5 move the offset to about 2, beyond one full texture, so a wrapped value
    // would fail. The extra kFrame is the single frame run before the four seconds, and the
    // negative speed must go equally far below 0.
    EXPECT_NEAR(offset.y, speed * (4.0f + kFrame), 0.02f) << "speed " << speed;
  }
}

TEST_F(SnowTest, AnUnpaintedSnowSurfaceReadsACleanTrailMap) {
  // No painter: the surface draws with the stored material, whose trail map
  // must read as untouched (an unbound sampler reads white, all trail).
  std::string error;
  const auto snow = runtime->Assets().Load<engine::Material>("materials/snow.json", error);
  ASSERT_TRUE(snow) << error;
  const engine::Texture* trail = snow->GetTexture("_Splat");
  ASSERT_NE(trail, nullptr) << "no trail map bound by default";
  ASSERT_FALSE(trail->pixels.empty());
  int painted = 0;
  for (size_t i = 0; i < trail->pixels.size(); i += 4) painted += trail->pixels[i] != 0;
  EXPECT_EQ(painted, 0) << "the default map's red reads as trail";
  // A painter still swaps its own paint map in.
  engine::SceneObject& surface = Snow();
  surface.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::AssetRef<engine::Material>(snow));
  DrawWithMovement& painter = ProbePainter(surface, {0.0f, 1.0f, 0.0f});
  EXPECT_EQ(surface.GetComponent<engine::MeshRenderer>()->GetMaterial().GetRenderTexture("_Splat"),
            painter.Splat().Texture());
}

}  // namespace
}  // namespace game::testing
