#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/Assets.h"
#include "engine/frame/FrameLoop.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "TestWindow.h"

namespace {

using engine::UiDrawItem;

// Plain ints, so that differences can go negative and sums can pass 255.
struct Rgb {
  int r, g, b;
};

// A real window and GL ES context (hidden), a camera at (0, 1, -5) looking
// along +Z at a red box, a directional light and a pale sky background.
class GlScene : public ::testing::Test {
 protected:
  // A quarter of the 1080 x 1920 reference size the interface items use, so their coordinates
  // divide by 4 to give window pixels.
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;

  void SetUp() override {
    std::string error;
    // The window is hidden, so being inactive must not count as a reason to pause.
    app_ = OpenTestWindow(kWidth, kHeight, /*pauseWhenInactive=*/false, error);
    if (!app_) RAGNAP_NO_WINDOW("no GL window can be opened here (" << error << "); CI runs this under xvfb-run -a");

    // Comes after the window, because creating the backend needs the GL context that the window
    // brings.
    auto backend = engine::GlesBackend::Create(RAGNAP_SOURCE_DIR "/content", error);
    ASSERT_TRUE(backend) << error;
    app_->PumpEvents(scene_.GetInput());
    renderer_ = std::make_unique<engine::Renderer>(scene_, std::move(backend));
    renderer_->SetFramebufferSize(app_->DrawableSize());
    // The pixel positions in the tests assume this exact size; a scaled display would shift them
    // all.
    ASSERT_EQ(app_->DrawableSize(), glm::ivec2(kWidth, kHeight));

    engine::SceneObject& cameraObject = scene_.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 1, -5});
    camera_ = &cameraObject.AddComponent<engine::Camera>();
    camera_->backgroundColor = {0.80f, 0.90f, 0.98f, 1.0f};

    engine::SceneObject& sun = scene_.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    light_ = &sun.AddComponent<engine::Light>();

    engine::SceneObject& ground = scene_.CreateObject("Ground");
    ground_ = &ground;
    // The plane stays at the origin, so the ground is at height 0, one unit below the camera.
    ground.AddComponent<engine::MeshRenderer>().mesh = engine::PrimitiveMesh::Plane;
    ground.GetComponent<engine::MeshRenderer>()->color = {0.75f, 0.92f, 0.70f, 1.0f};

    engine::SceneObject& box = scene_.CreateObject("Box");
    box.GetTransform().SetPosition({0, 1, 0});
    box.GetTransform().SetEulerAngles({20, 30, 0});
    box_ = &box.AddComponent<engine::MeshRenderer>();
    // The colour is set through the material, the way the emission test later changes it.
    box_->GetMaterial().SetColor("_Color", {0.95f, 0.35f, 0.35f, 1.0f});
  }

  // The order matters. Scene objects go while the renderer still exists, the renderer goes while
  // its GL context still exists, and the window with the context goes last.
  void TearDown() override {
    scene_.Clear();
    renderer_.reset();
    app_.reset();
  }

  // Runs one step of a sixtieth of a second and keeps the picture in pixels_, overwriting the last
  // one. A failed assertion here leaves only this helper, not the test that called it.
  void Frame() {
    loop_.RunFrame(1.0f / 60.0f);
    std::string error;
    glm::ivec2 size;
    ASSERT_TRUE(renderer_->ReadScreenPixels(pixels_, size, error)) << error;
    ASSERT_EQ(size, glm::ivec2(kWidth, kHeight));
    // Presenting comes last, because the back buffer's contents are no longer defined after the
    // swap.
    app_->Present();
  }

  Rgb At(int x, int y) const { return At(pixels_, x, y); }
  static Rgb At(const std::vector<uint8_t>& p, int x, int y) {
    // Four bytes per pixel, rows from the top: pixel (1, 1) starts at (270 + 1) * 4 = 1084. There
    // is no bounds check, so the point must lie inside the window.
    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
    return {p[i], p[i + 1], p[i + 2]};
  }
  glm::ivec2 Project(glm::vec3 world) const {
    // Cuts off the fraction to get the pixel that holds the point. The depth is dropped, so the
    // point has to be in front of the camera and on screen.
    const glm::vec3 s = camera_->WorldToScreenPoint(world);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }

  std::unique_ptr<engine::SdlApp> app_;
  engine::Scene scene_;
  std::unique_ptr<engine::Renderer> renderer_;
  // Declared after scene_, which it is constructed with.
  engine::FrameLoop loop_{scene_};
  engine::Camera* camera_ = nullptr;
  engine::Light* light_ = nullptr;
  engine::MeshRenderer* box_ = nullptr;
  engine::SceneObject* ground_ = nullptr;
  std::vector<uint8_t> pixels_;
};

TEST_F(GlScene, BackgroundFillsTheEmptySky) {
  Frame();
  // Only the top corners, since the ground fills the lower part of the view.
  for (glm::ivec2 corner : {glm::ivec2(1, 1), glm::ivec2(kWidth - 2, 1)}) {
    const Rgb c = At(corner.x, corner.y);
    // 0.80, 0.90 and 0.98 times 255 are 204, 229.5 and 249.9, so the background reaches the screen
    // unlit and unchanged.
    EXPECT_NEAR(c.r, 204, 2);
    EXPECT_NEAR(c.g, 230, 2);
    EXPECT_NEAR(c.b, 250, 2);
  }
}

TEST_F(GlScene, LitBoxShowsItsColourWhereItProjects) {
  // The box is at the camera's own height and straight ahead, so it projects to the exact middle.
  const glm::ivec2 centre = Project({0, 1, 0});
  EXPECT_EQ(centre, glm::ivec2(kWidth / 2, kHeight / 2));
  Frame();
  const Rgb lit = At(centre.x, centre.y);
  EXPECT_GT(lit.r, 120);
  EXPECT_GT(lit.r, lit.g + 60) << "red box";
  EXPECT_GT(lit.r, lit.b + 60);

  // The light goes out first and the ambient second. Each step must darken the same pixel by more
  // than 20, which shows that the two add up.
  light_->intensity = 0.0f;
  Frame();
  const Rgb ambientOnly = At(centre.x, centre.y);
  EXPECT_LT(ambientOnly.r + 20, lit.r) << "the light adds to the ambient";

  renderer_->ambientIntensity = 0.0f;
  Frame();
  const Rgb dark = At(centre.x, centre.y);
  EXPECT_LT(dark.r + 20, ambientOnly.r) << "ambient intensity dims the scene";
}

TEST_F(GlScene, SunShadowFallsUnderTheBox) {
  light_->GetTransform().SetEulerAngles({90, 0, 0});  // straight down
  // Upright, the box covers x from -0.5 to 0.5, so its shadow falls on the origin and stays well
  // clear of x = 2.
  box_->GetTransform().SetEulerAngles({0, 0, 0});
  // The camera sees this ground point below the box, whose underside is at height 0.5.
  const glm::ivec2 under = Project({0.0f, 0.0f, 0.0f});
  const glm::ivec2 aside = Project({2.0f, 0.0f, 0.0f});
  Frame();
  const Rgb shaded = At(under.x, under.y), open = At(aside.x, aside.y);
  EXPECT_LT(shaded.g + 30, open.g) << "the ground under the box is in its shadow";
  EXPECT_GT(shaded.g, open.g / 3) << "soft: the ambient still lights it";
  light_->shadows = false;
  Frame();
  // With shadows off, the two ground points must match, so the difference above came from the
  // shadow and not from the lighting angle.
  EXPECT_NEAR(At(under.x, under.y).g, At(aside.x, aside.y).g, 2) << "no shadows asked for";
}

TEST_F(GlScene, EmissionKeywordAddsTheEmissionColour) {
  const glm::ivec2 centre = Project({0, 1, 0});
  // The colour is set before the first picture, which shows that it has no effect until the
  // keyword is on.
  box_->GetMaterial().SetColor("_EmissionColor", {0.0f, 0.6f, 0.0f, 1.0f});
  Frame();
  const Rgb off = At(centre.x, centre.y);
  box_->GetMaterial().EnableKeyword("_EMISSION");
  Frame();
  const Rgb on = At(centre.x, centre.y);
  EXPECT_GT(on.g - off.g, 100) << "green emission";
  EXPECT_NEAR(on.b, off.b, 2) << "only the emission colour's channels grow";
  box_->GetMaterial().DisableKeyword("_EMISSION");
  Frame();
  // An exact match is expected, because switching the keyword off brings back the very same scene.
  EXPECT_EQ(At(centre.x, centre.y).g, off.g);
}

TEST_F(GlScene, SeeThroughColourBlendsWithWhatIsBehind) {
  // Ground and box are hidden so that only the known sky colour lies behind the pane.
  ground_->SetActive(false);
  box_->GetSceneObject().SetActive(false);
  engine::SceneObject& pane = scene_.CreateObject("Pane");
  pane.GetTransform().SetPosition({0, 1, 0});
  pane.GetTransform().SetLocalScale({2, 2, 1});
  auto& renderer = pane.AddComponent<engine::MeshRenderer>();
  renderer.mesh = engine::PrimitiveMesh::Quad;
  // Black reflects nothing, so what shows is the sky through half coverage.
  renderer.GetMaterial().SetColor("_Color", {0.0f, 0.0f, 0.0f, 0.5f});
  Frame();
  const Rgb c = At(kWidth / 2, kHeight / 2);
  // Half of 204 is 102, and half of 250 is 125.
  EXPECT_NEAR(c.r, 102, 2) << "half of the sky";
  EXPECT_NEAR(c.b, 125, 2);
}

TEST_F(GlScene, HalfTransparentPanelHalvesWhatIsBehind) {
  Frame();
  // A copy, because the next Frame overwrites pixels_.
  const std::vector<uint8_t> before = pixels_;
  UiDrawItem panel;
  panel.kind = UiDrawItem::Kind::Rect;
  panel.min = {60, 100};  // reference pixels; the window is a quarter of 1080 x 1920
  panel.max = {1020, 1100};
  panel.color = {0.0f, 0.0f, 0.0f, 0.5f};
  renderer_->UiList().items.push_back(panel);
  Frame();
  // The panel covers x from 15 to 255 and y from 25 to 275 in window pixels. The points lie near
  // two opposite corners and over the box, so sky, box and ground can all be behind it.
  for (glm::ivec2 p : {glm::ivec2(20, 30), glm::ivec2(135, 240), glm::ivec2(250, 270)}) {
    const Rgb a = At(before, p.x, p.y), b = At(p.x, p.y);
    EXPECT_NEAR(b.r, a.r / 2.0, 2.0) << p.x << "," << p.y;
    EXPECT_NEAR(b.g, a.g / 2.0, 2.0);
    EXPECT_NEAR(b.b, a.b / 2.0, 2.0);
  }
  // Pixel (10, 20) is left of the panel and above it, and row 280 is just below its edge at 275;
  // both must be untouched.
  EXPECT_EQ(At(10, 20).r, At(before, 10, 20).r) << "outside the panel";
  EXPECT_EQ(At(135, 280).g, At(before, 135, 280).g);
}

TEST_F(GlScene, TextLabelDrawsInsideItsRectOnly) {
  Frame();
  const std::vector<uint8_t> before = pixels_;
  UiDrawItem label;
  label.kind = UiDrawItem::Kind::Text;
  label.text = "Level 3";
  label.min = {100, 1500};
  label.max = {980, 1700};
  label.fontSize = 120;
  label.color = {0.15f, 0.15f, 0.30f, 1.0f};
  renderer_->UiList().items.push_back(label);
  Frame();
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb a = At(before, x, y), b = At(x, y);
      // The three channel differences are added up, and a total of 30 or less counts as unchanged,
      // so slight rounding does not register.
      const bool changed = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
      // The label's rect divided by 4: 100 to 980 becomes 25 to 245, and 1500 to 1700 becomes 375
      // to 425.
      const bool inRect = x >= 25 && x < 245 && y >= 375 && y < 425;
      (inRect ? inside : outside) += changed ? 1 : 0;
    }
  }
  EXPECT_GT(inside, 400) << "glyph pixels";
  // The rect has 220 * 50 = 11000 pixels. Changing half or more would mean a solid block instead
  // of letters.
  EXPECT_LT(inside, 220 * 50 / 2) << "text, not a filled box";
  EXPECT_EQ(outside, 0);
}

TEST_F(GlScene, WorldSpaceItemsSitWhereTheCanvasIs) {
  UiDrawItem bubble;
  bubble.worldSpace = true;
  bubble.min = {0, 0};
  bubble.max = {100, 100};
  bubble.color = {0.1f, 0.2f, 0.9f, 1.0f};
  // 1 canvas pixel = 1 cm; canvas y runs down.
  bubble.canvasToWorld = glm::scale(glm::translate(glm::mat4(1.0f), {-1.5f, 2.5f, -1.0f}), {0.01f, -0.01f, 1.0f});
  // Listed first, but screen items lie over world ones.
  UiDrawItem overlay;
  // 40 reference pixels are the top 10 rows of the window, across its full width.
  overlay.min = {0, 0};
  overlay.max = {1080, 40};
  overlay.color = {0.9f, 0.9f, 0.1f, 1.0f};
  renderer_->UiList().items.push_back(overlay);
  renderer_->UiList().items.push_back(bubble);
  Frame();
  // The canvas is 100 pixels, so 1 unit, on each side. From its corner at (-1.5, 2.5) the middle
  // is half a unit right and half a unit down.
  const glm::ivec2 centre = Project({-1.0f, 2.0f, -1.0f});
  const Rgb c = At(centre.x, centre.y);
  EXPECT_NEAR(c.r, 26, 2);
  EXPECT_NEAR(c.g, 51, 2);
  EXPECT_NEAR(c.b, 230, 2);
  // Stretched up to the top edge, the bubble passes under the overlay.
  renderer_->UiList().items.back().min.y = -2000.0f;
  // A canvas y of -2000 becomes 20 units up, far beyond the top of the view. The list keeps its
  // items between frames, so changing the stored item is enough.
  Frame();
  // Row 3 is within the overlay's ten rows; row 20, checked after it, is past them and still on
  // the bubble.
  const Rgb top = At(centre.x, 3);
  EXPECT_NEAR(top.r, 230, 2);
  EXPECT_NEAR(top.b, 26, 2);
  EXPECT_NEAR(At(centre.x, 20).b, 230, 2) << "the bubble, below the overlay";
}

// A 4 x 4 texture in four coloured quadrants, rows from the top.
engine::Texture Quadrants() {
  engine::Texture t;
  t.width = t.height = 4;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool right = x >= 2, bottom = y >= 2;
      // Red top left, green top right, and blue across the whole bottom. The different halves
      // would expose a picture that is flipped either way.
      const uint8_t r = !right && !bottom ? 255 : 0, g = right && !bottom ? 255 : 0, b = bottom ? 255 : 0;
      t.pixels.insert(t.pixels.end(), {r, g, b, 255});
    }
  }
  return t;
}

TEST_F(GlScene, BlitCopiesThroughTheMaterialIntoFloatTargets) {
  const engine::Texture source = Quadrants();
  engine::RenderTexture* target = engine::RenderTexture::GetTemporary(4, 4);
  engine::Material tint("shaders/blit");
  // Only red is halved, so the tint shows in the first texel while green and blue keep their full
  // value.
  tint.SetColor("_Color", {0.5f, 1.0f, 1.0f, 1.0f});
  engine::RenderTexture::Blit(&source, target, &tint);
  std::vector<float> rgba;
  ASSERT_TRUE(target->ReadPixels(rgba));
  // 4 * 4 texels with four floats each.
  ASSERT_EQ(rgba.size(), 64u);
  EXPECT_NEAR(rgba[0], 0.5f, 1e-3f) << "top left is red, halved";
  EXPECT_NEAR(rgba[1], 0.0f, 1e-3f);
  // The texel in column 3 of row 3 is number 15, so its blue value is at 15 * 4 + 2 = 62.
  EXPECT_NEAR(rgba[(3 * 4 + 3) * 4 + 2], 1.0f, 1e-3f) << "bottom right is blue";
  EXPECT_NEAR(rgba[3 * 4 + 1], 1.0f, 1e-3f) << "top right is green";

  // A render texture copied into another keeps the values.
  engine::RenderTexture* copy = engine::RenderTexture::GetTemporary(4, 4);
  // Without a material the copy changes nothing, so the halved red must arrive as 0.5 and not be
  // halved again.
  engine::RenderTexture::Blit(target, copy);
  std::vector<float> copied;
  ASSERT_TRUE(copy->ReadPixels(copied));
  for (size_t i = 0; i < rgba.size(); ++i) EXPECT_NEAR(copied[i], rgba[i], 1e-3f) << i;
}

TEST_F(GlScene, HalfFloatTargetsHoldWhatIsCopiedIntoThem) {
  const engine::Texture source = Quadrants();
  // A local object, so it is gone at the end of the test body, before TearDown closes the GL
  // context.
  engine::RenderTexture half(4, 4, engine::RenderTexture::Format::RGBA16F);
  engine::RenderTexture::Blit(&source, &half);
  EXPECT_EQ(half.GetFormat(), engine::RenderTexture::Format::RGBA16F);
  std::vector<float> rgba;
  ASSERT_TRUE(half.ReadPixels(rgba));
  // 0 and 1 are exact in half precision, so any error would come from the copy.
  EXPECT_NEAR(rgba[0], 1.0f, 1e-3f) << "top left is red";
  EXPECT_NEAR(rgba[3 * 4 + 1], 1.0f, 1e-3f) << "top right is green";
}

// Draws a render texture in the bottom-left corner, as a debug overlay does.
class DebugOverlay final : public engine::Component {
  RAGNAP_COMPONENT(DebugOverlay)

 public:
  const engine::RenderTexture* texture = nullptr;
  // The rect is in window pixels, not reference pixels: 400 + 80 reaches the bottom edge at 480.
  void OnGui() override { GetScene().GetRenderer()->DrawTexture({0, 400, 80, 80}, texture); }
};

TEST_F(GlScene, OnGuiTextureLandsInItsScreenRect) {
  const engine::Texture source = Quadrants();
  engine::RenderTexture* target = engine::RenderTexture::GetTemporary(4, 4);
  engine::RenderTexture::Blit(&source, target);
  // The texture is set before the first frame, so OnGui never draws with the null default.
  scene_.CreateObject("Debug").AddComponent<DebugOverlay>().texture = target;
  Frame();
  // The texture is stretched to 80 x 80, which makes each quadrant 40 pixels wide. The first two
  // points are in the upper quadrants, and the third is low in the middle, where both sides are
  // blue.
  const Rgb topLeft = At(5, 405), topRight = At(75, 405), bottom = At(40, 475);
  EXPECT_GT(topLeft.r, 240);
  EXPECT_LT(topLeft.g, 15);
  EXPECT_GT(topRight.g, 240);
  EXPECT_LT(topRight.r, 15);
  EXPECT_GT(bottom.b, 240);
  EXPECT_LT(bottom.r + bottom.g, 15);
}

// Cosine between two colours: 1 for the same hue at any brightness.
double HueMatch(Rgb c, glm::vec3 albedo) {
  const glm::vec3 v(c.r, c.g, c.b);
  // Normalising removes the brightness. A black pixel has no direction and gives NaN, which fails
  // the comparisons that use this.
  return glm::dot(glm::normalize(v), glm::normalize(albedo));
}

TEST_F(GlScene, EveryShapeLineAndPuffShowsItsColourFacingTheCamera) {
  ground_->SetActive(false);
  box_->GetSceneObject().SetActive(false);
  struct Case {
    engine::PrimitiveMesh mesh;
    glm::vec3 position;
    glm::vec3 euler;
    float scale;
    glm::vec3 color;
  };
  // Plane and quad face the camera here, so their front faces are what is seen.
  const Case cases[] = {
      {engine::PrimitiveMesh::Box, {-1.1f, 3.2f, 2}, {20, 30, 0}, 0.7f, {0.95f, 0.40f, 0.40f}},
      {engine::PrimitiveMesh::Sphere, {1.1f, 3.2f, 2}, {0, 0, 0}, 0.8f, {0.98f, 0.65f, 0.30f}},
      {engine::PrimitiveMesh::Capsule, {-1.1f, 1.0f, 2}, {0, 0, 20}, 0.5f, {0.95f, 0.88f, 0.35f}},
      {engine::PrimitiveMesh::Cylinder, {1.1f, 1.0f, 2}, {15, 0, 0}, 0.5f, {0.40f, 0.85f, 0.50f}},
      {engine::PrimitiveMesh::Plane, {-1.1f, -1.2f, 2}, {-90, 0, 0}, 0.08f, {0.40f, 0.55f, 0.98f}},
      {engine::PrimitiveMesh::Quad, {1.1f, -1.2f, 2}, {0, 0, 0}, 0.8f, {0.70f, 0.45f, 0.95f}},
  };
  for (const Case& c : cases) {
    // The enum's value serves as an index into the table of names, so the two must keep the same
    // order.
    engine::SceneObject& o = scene_.CreateObject(std::string(engine::PrimitiveMeshNames()[static_cast<int>(c.mesh)]));
    o.GetTransform().SetPosition(c.position);
    o.GetTransform().SetEulerAngles(c.euler);
    o.GetTransform().SetLocalScale(glm::vec3(c.scale));
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = c.mesh;
    r.color = glm::vec4(c.color, 1.0f);
  }
  engine::LineRenderer& line = scene_.CreateObject("Line").AddComponent<engine::LineRenderer>();
  line.positions = {{-2.0f, -2.6f, 2.0f}, {2.0f, -2.6f, 2.0f}};
  line.width = 0.12f;
  line.color = {0.20f, 0.30f, 0.50f, 1.0f};
  engine::SceneObject& puffObject = scene_.CreateObject("Puff");
  puffObject.GetTransform().SetPosition({0.0f, 2.1f, 2.0f});
  // Inactive until the fields are set, because activation starts the burst with the values it
  // finds.
  puffObject.SetActive(false);
  engine::ParticleEffect& puff = puffObject.AddComponent<engine::ParticleEffect>();
  puff.speed = 0.0f;  // every particle stays on the emitter: one square of known place
  puff.size = 0.4f;
  // Long enough that no particle can expire before the picture is taken.
  puff.lifetime = 100.0f;
  puff.color = {1.0f, 1.0f, 1.0f, 0.6f};
  puffObject.SetActive(true);

  // The title appears only in the saved picture; no check below looks at it.
  UiDrawItem title;
  title.kind = UiDrawItem::Kind::Text;
  title.text = "Ragnap shapes";
  title.min = {40, 60};
  title.max = {1040, 220};
  title.fontSize = 110;
  title.color = {0.20f, 0.25f, 0.40f, 1.0f};
  renderer_->UiList().items.push_back(title);

  // Runs the loop directly instead of calling Frame, which would present before the screenshot
  // could be taken.
  loop_.RunFrame(1.0f / 60.0f);
  std::string error;
  ASSERT_TRUE(renderer_->SaveScreenshot(std::string(RAGNAP_BINARY_DIR) + "/render_shapes.png", error)) << error;
  glm::ivec2 size;
  ASSERT_TRUE(renderer_->ReadScreenPixels(pixels_, size, error)) << error;
  app_->Present();

  for (const Case& c : cases) {
    const glm::ivec2 p = Project(c.position);
    const Rgb seen = At(p.x, p.y);
    const char* name = engine::PrimitiveMeshNames()[static_cast<int>(c.mesh)].data();
    // The limit leaves room for the sun and the ambient to shift the hue slightly. A shape drawn
    // in a neighbour's colour would fall below it.
    EXPECT_GT(HueMatch(seen, c.color), 0.97) << name << " " << seen.r << "," << seen.g << "," << seen.b;
    // The hue check ignores brightness, so this one catches a shape that is nearly black.
    EXPECT_GT(seen.r + seen.g + seen.b, 250) << name << " is lit, not in shadow";
  }
  const glm::ivec2 linePixel = Project({0.0f, -2.6f, 2.0f});
  EXPECT_GT(HueMatch(At(linePixel.x, linePixel.y), {0.20f, 0.30f, 0.50f}), 0.99);
  // 0.50 * 255 is 127.5; any shading would move the value away from that.
  EXPECT_NEAR(At(linePixel.x, linePixel.y).b, 128, 3) << "lines are unlit";
  const glm::ivec2 puffPixel = Project(puffObject.GetTransform().Position());
  const Rgb puffSeen = At(puffPixel.x, puffPixel.y);
  // Each layer lets 40 % through, so after sixteen of them less than a millionth of the backdrop
  // is left.
  EXPECT_GT(puffSeen.r, 250) << "sixteen stacked 60 % white squares are white";
  EXPECT_GT(puffSeen.b, 250);
}

TEST_F(GlScene, SkyColourGradesTheBackdropFromTopToBottom) {
  camera_->skyColor = {1.0f, 0.5f, 0.2f, 1.0f};
  ground_->SetActive(false);
  box_->GetSceneObject().SetActive(false);
  Frame();
  // The first row, the middle and the last row of one column, with nothing in the scene to hide
  // the backdrop.
  const Rgb top = At(kWidth / 2, 0), middle = At(kWidth / 2, kHeight / 2), bottom = At(kWidth / 2, kHeight - 1);
  EXPECT_NEAR(top.r, 255, 3);
  EXPECT_NEAR(top.g, 128, 3);
  EXPECT_NEAR(top.b, 51, 3);
  EXPECT_NEAR(bottom.r, 204, 3) << "the bottom is the background colour";
  EXPECT_NEAR(bottom.b, 250, 3);
  // Blue runs from 51 at the top to 250 at the bottom, so the middle has to lie between about 91
  // and 210.
  EXPECT_GT(middle.b, top.b + 40) << "in between, a blend of both";
  EXPECT_LT(middle.b, bottom.b - 40);
}

TEST_F(GlScene, ASmallBodyDarkensTheFloorBesideIt) {
  // Without the sun's shadow map, only the contact shadow can darken the floor.
  light_->shadows = false;
  box_->GetTransform().SetEulerAngles({0, 0, 0});
  // A body with sides of 0.3 and its centre at 0.15 rests on the floor and reaches out to x =
  // 0.15, so the point at 0.22 is just beside it.
  box_->GetTransform().SetLocalScale(glm::vec3(0.3f));
  const glm::ivec2 beside = Project({0.22f, 0.0f, 0.0f});
  const glm::ivec2 far = Project({1.5f, 0.0f, 0.0f});
  box_->GetTransform().SetPosition({0.0f, 0.15f, 0.0f});
  Frame();
  const Rgb shaded = At(beside.x, beside.y), open = At(far.x, far.y);
  // The body is moved away instead of hidden, and the same pixel is read again. The angle of view
  // and the light there are unchanged, so only the contact shadow can make a difference.
  box_->GetTransform().SetPosition({3.5f, 0.15f, 0.0f});
  Frame();
  const Rgb bare = At(beside.x, beside.y);
  EXPECT_LT(shaded.g + 6, bare.g) << "the floor next to the body is darker than without it";
  // At x = 1.5 the body is far off in both pictures, first by 1.5 and then by 2.
  EXPECT_NEAR(open.g, At(far.x, far.y).g, 2) << "away from it the floor is untouched";
}

TEST_F(GlScene, ScreenshotFileHoldsTheFrameTopRowFirst) {
  UiDrawItem bar;
  bar.min = {0, 0};
  bar.max = {1080, 200};
  bar.color = {0.2f, 0.6f, 0.3f, 1.0f};
  renderer_->UiList().items.push_back(bar);
  // Frame is not used, because it presents. File and memory must both be read from the same
  // unpresented picture.
  loop_.RunFrame(1.0f / 60.0f);
  const std::string name = "render_screenshot_test.png";
  std::string error;
  ASSERT_TRUE(renderer_->SaveScreenshot(std::string(RAGNAP_BINARY_DIR) + "/" + name, error)) << error;
  std::vector<uint8_t> memory;
  glm::ivec2 size;
  ASSERT_TRUE(renderer_->ReadScreenPixels(memory, size, error)) << error;
  app_->Present();

  // Reads the file back through the engine's own loader, with the folder it was written to as its
  // root.
  engine::Assets folder(RAGNAP_BINARY_DIR);
  auto png = folder.Load<engine::Texture>(name, error);
  ASSERT_TRUE(png) << error;
  ASSERT_EQ(png->width, kWidth);
  ASSERT_EQ(png->height, kHeight);
  // PNG is lossless, so every byte must match, alpha included; rows in the wrong order would fail
  // as well.
  EXPECT_EQ(png->pixels, memory);
  // The bar is 200 / 4 = 50 rows high, so row 10 lies inside it, and 0.6 * 255 = 153.
  const Rgb top = At(png->pixels, 135, 10);
  EXPECT_NEAR(top.g, 153, 2) << "the bar is at the top of the picture";
}

}  // namespace

namespace {

// A world line (a laser, a trail) right in front of the camera crosses the
// screen; where a screen panel lies over it, the panel is what is seen: the
// scene, lines included, is always under the HUD.
TEST_F(GlScene, NoWorldLineIsDrawnOverTheScreenUi) {
  engine::LineRenderer& line = scene_.CreateObject("Laser").AddComponent<engine::LineRenderer>();
  line.positions = {{-3.0f, 1.0f, -4.0f}, {3.0f, 1.0f, -4.0f}};
  line.width = 0.2f;
  line.color = {0.90f, 0.10f, 0.90f, 1.0f};
  UiDrawItem panel;
  panel.kind = UiDrawItem::Kind::Rect;
  panel.min = {0, 860};
  panel.max = {540, 1060};
  panel.color = {0.10f, 0.80f, 0.20f, 1.0f};
  renderer_->UiList().items.push_back(panel);
  loop_.RunFrame(1.0f / 60.0f);
  std::string error;
  glm::ivec2 size;
  ASSERT_TRUE(renderer_->ReadScreenPixels(pixels_, size, error)) << error;
  app_->Present();
  const glm::ivec2 onLine = Project({0.0f, 1.0f, -4.0f});
  ASSERT_EQ(onLine.y, kHeight / 2);
  const Rgb bare = At(kWidth - 40, onLine.y);
  EXPECT_GT(HueMatch(bare, {0.90f, 0.10f, 0.90f}), 0.99) << "the line shows beside the panel";
  const Rgb covered = At(60, onLine.y);
  EXPECT_GT(HueMatch(covered, {0.10f, 0.80f, 0.20f}), 0.999)
      << "the line shows through the panel: " << covered.r << "," << covered.g << "," << covered.b;
}

}  // namespace
