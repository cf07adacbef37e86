// The drawn game with a damaged font: the backend says so once and draws no
// text, and everything else goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "engine/frame/FrameLoop.h"
#include "engine/platform/Log.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

/// The shipped content but its font, which is `font`'s bytes.
void ContentWithFont(const fs::path& dir, const std::vector<char>& font) {
  for (const auto& entry : fs::directory_iterator(RAGNAP_SOURCE_DIR "/content")) {
    if (entry.path().filename() != "fonts") fs::create_symlink(entry.path(), dir / entry.path().filename());
  }
  fs::create_directories(dir / "fonts");
  std::ofstream(dir / "fonts/DejaVuSans.ttf", std::ios::binary).write(font.data(), static_cast<std::streamsize>(font.size()));
}

TEST(GlDamagedFont, TheGameDrawsWithoutTextAndSaysWhy) {
  std::ifstream in(RAGNAP_SOURCE_DIR "/content/fonts/DejaVuSans.ttf", std::ios::binary);
  const std::vector<char> shipped(std::istreambuf_iterator<char>(in), {});
  struct Case {
    const char* name;
    std::vector<char> font;
  };
  const Case cases[] = {
      {"empty", {}},
      {"the directory only", std::vector<char>(shipped.begin(), shipped.begin() + 300)},
      {"cut in half", std::vector<char>(shipped.begin(), shipped.begin() + static_cast<long>(shipped.size() / 2))},
  };
  std::string error;
  auto app = OpenTestWindow(64, 64, /*pauseWhenInactive=*/false, error);
  if (!app) RAGNAP_NO_WINDOW("no GL window can be opened here (" << error << "); CI runs this under xvfb-run -a");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder content;
    ContentWithFont(content.Path(), c.font);
    engine::LogCapture log;
    auto backend = engine::GlesBackend::Create(content.Path(), error);
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(log.CountStartingWith("fonts: fonts/DejaVuSans.ttf: "), 1) << ::testing::PrintToString(log.Lines());
    engine::Scene scene;
    engine::Renderer renderer(scene, std::move(backend));
    renderer.SetFramebufferSize(app->DrawableSize());
    engine::UiDrawItem label;
    label.kind = engine::UiDrawItem::Kind::Text;
    label.text = "Level 3";
    label.min = {100, 100};
    label.max = {900, 300};
    label.fontSize = 120;
    renderer.UiList().items.push_back(label);
    engine::FrameLoop loop(scene);
    loop.RunFrame(1.0f / 60.0f);
    app->Present();
    scene.Clear();
  }
}

}  // namespace
