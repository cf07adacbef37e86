#include <gtest/gtest.h>

#include <cstdlib>

#include "../render/TestWindow.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/frame/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct Rgb {
  int r, g, b;
};

/// A real GL window (hidden, 270 x 480: a quarter of the reference) with the
/// UI system drawing into the renderer's list, to see that layout, fades,
/// fills and world-space canvases come out on screen as laid out.
class UiOnScreen : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;

  void SetUp() override {
    std::string error;
    app_ = OpenTestWindow(kWidth, kHeight, false, error);
    if (!app_) RAGNAP_NO_WINDOW("no GL window can be opened here (" << error << "); CI runs this under xvfb-run -a");
    auto backend = GlesBackend::Create(RAGNAP_SOURCE_DIR "/content", error);
    ASSERT_TRUE(backend) << error;
    app_->PumpEvents(scene_.GetInput());
    renderer_ = std::make_unique<Renderer>(scene_, std::move(backend));
    renderer_->SetFramebufferSize(app_->DrawableSize());
    scene_.GetInput().SetScreenSize(glm::vec2(kWidth, kHeight));
    ui_ = std::make_unique<UiSystem>(scene_, &renderer_->UiList());
    SceneObject& cameraObject = scene_.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -5});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    canvas_ = &scene_.CreateObject("Canvas");
    canvas_->AddComponent<Canvas>();
  }
  void TearDown() override {
    scene_.Clear();
    ui_.reset();
    renderer_.reset();
    app_.reset();
  }

  /// An image with its top-left corner at `topLeft` (reference pixels).
  Image& Box(const char* name, glm::vec2 topLeft, glm::vec2 size, glm::vec4 color, SceneObject* parent = nullptr) {
    SceneObject& o = scene_.CreateObject(name, &(parent ? *parent : *canvas_).GetTransform());
    UiRect& r = o.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
    r.anchoredPosition = topLeft;
    r.sizeDelta = size;
    Image& image = o.AddComponent<Image>();
    image.color = color;
    return image;
  }
  void Frame() {
    loop_.RunFrame(1.0f / 60.0f);
    std::string error;
    glm::ivec2 size;
    ASSERT_TRUE(renderer_->ReadScreenPixels(pixels_, size, error)) << error;
    if (const char* shot = std::getenv("RAGNAP_UI_SCREENSHOT")) {
      EXPECT_TRUE(renderer_->SaveScreenshot(shot, error)) << error;
    }
  }
  /// The pixel under a reference-resolution point (the window is a quarter of it).
  Rgb AtReference(float x, float y) const {
    const int px = static_cast<int>(x / 4.0f), py = static_cast<int>(y / 4.0f);
    const size_t i = (static_cast<size_t>(py) * kWidth + px) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  Scene scene_;
  FrameLoop loop_{scene_};
  std::unique_ptr<SdlApp> app_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiSystem> ui_;
  SceneObject* canvas_ = nullptr;
  std::vector<uint8_t> pixels_;
};

TEST_F(UiOnScreen, PanelsFadesAndFillsLandWhereTheyAreLaidOut) {
  Box("Red", {0, 0}, {540, 400}, {1, 0, 0, 1});
  Image& half = Box("HalfGreen", {540, 0}, {540, 400}, {0, 1, 0, 1});
  half.GetSceneObject().AddComponent<FadeGroup>().SetAlpha(0.5f);
  Image& bar = Box("Bar", {0, 800}, {1080, 200}, {0, 0, 1, 1});
  bar.type = Image::Type::Filled;
  bar.SetFillAmount(0.25f);
  SceneObject& corner = scene_.CreateObject("Corner", &canvas_->GetTransform());
  UiRect& cornerRect = corner.AddComponent<UiRect>();
  cornerRect.anchorMin = cornerRect.anchorMax = cornerRect.pivot = {1.0f, 1.0f};
  cornerRect.sizeDelta = {200, 200};
  corner.AddComponent<Image>().color = {1, 1, 0, 1};
  Frame();

  const Rgb red = AtReference(270, 200);
  EXPECT_GT(red.r, 240);
  EXPECT_LT(red.g, 15);
  const Rgb halfGreen = AtReference(810, 200);
  EXPECT_NEAR(halfGreen.g, 128, 12) << "half alpha over black";
  EXPECT_LT(halfGreen.r, 15);
  EXPECT_GT(AtReference(100, 900).b, 240) << "inside the quarter fill";
  EXPECT_LT(AtReference(400, 900).b, 15) << "beyond the quarter fill";
  const Rgb yellow = AtReference(1000, 1840);
  EXPECT_GT(yellow.r, 240);
  EXPECT_GT(yellow.g, 240);
  EXPECT_LT(AtReference(540, 1400).r, 15) << "background";
}

TEST_F(UiOnScreen, PositiveZTurnsCounterClockwise) {
  // A tall bar through the centre, turned +45 degrees about Z: its top end
  // leans to the upper left, as a turn about the axis out of the screen does.
  Image& bar = Box("Bar", {520, 560}, {40, 800}, {1, 1, 1, 1});
  bar.GetSceneObject().GetComponent<UiRect>()->pivot = {0.5f, 0.5f};
  bar.GetSceneObject().GetComponent<UiRect>()->anchoredPosition = {540, 960};
  bar.GetTransform().SetLocalEulerAngles({0, 0, 45});
  Frame();
  EXPECT_GT(AtReference(540 - 200, 960 - 200).r, 200) << "upper left lit";
  EXPECT_GT(AtReference(540 + 200, 960 + 200).r, 200) << "lower right lit";
  EXPECT_LT(AtReference(540 + 200, 960 - 200).r, 15) << "upper right dark";
  EXPECT_LT(AtReference(540, 960 - 300).r, 15) << "straight up dark";
}

TEST_F(UiOnScreen, TextLabelLeavesInk) {
  SceneObject& label = scene_.CreateObject("Label", &canvas_->GetTransform());
  UiRect& r = label.AddComponent<UiRect>();
  r.sizeDelta = {800, 200};
  TextLabel& text = label.AddComponent<TextLabel>();
  text.SetText("<b>Level</b> 12");
  text.fontSize = 120.0f;
  text.color = {1, 1, 1, 1};
  Frame();
  int ink = 0;
  for (float y = 860; y < 1060; y += 4) {
    for (float x = 140; x < 940; x += 4) ink += AtReference(x, y).r > 128 ? 1 : 0;
  }
  EXPECT_GT(ink, 100);
}

TEST_F(UiOnScreen, WorldCanvasFacingTheCameraReadsTheRightWayRound) {
  // A 2 x 2 unit panel in front of the camera: red on its canvas-left half,
  // green on its right half; the camera must see red on the left.
  SceneObject& bubble = scene_.CreateObject("Bubble");
  bubble.GetTransform().SetPosition({0, 0, 0});
  Canvas& world = bubble.AddComponent<Canvas>();
  world.renderMode = Canvas::RenderMode::WorldSpace;
  world.pixelsPerUnit = 100.0f;
  bubble.AddComponent<UiRect>().sizeDelta = {200, 200};
  bubble.AddComponent<LookAtConstraint>();
  Box("Left", {0, 0}, {100, 200}, {1, 0, 0, 1}, &bubble);
  Box("Right", {100, 0}, {100, 200}, {0, 1, 0, 1}, &bubble);
  Box("Top", {0, 0}, {200, 40}, {0, 0, 1, 1}, &bubble);
  // Seen from behind at first: the constraint must turn it round.
  bubble.GetTransform().SetEulerAngles({0, 180, 0});
  Frame();
  Frame();
  const int cx = kWidth / 2, cy = kHeight / 2;
  const auto at = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
    return Rgb{pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  };
  EXPECT_GT(at(cx - 20, cy).r, 200) << "red on the left";
  EXPECT_GT(at(cx + 20, cy).g, 200) << "green on the right";
  // The blue band is at the canvas' top: above the centre on screen.
  int blueAbove = 0, blueBelow = 0;
  for (int y = 0; y < kHeight; ++y) {
    if (at(cx, y).b > 200) (y < cy ? blueAbove : blueBelow) += 1;
  }
  EXPECT_GT(blueAbove, 0);
  EXPECT_EQ(blueBelow, 0);
}

}  // namespace
}  // namespace engine
