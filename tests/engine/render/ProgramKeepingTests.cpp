#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/frame/FrameLoop.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "TestWindow.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWindowSize = 64;
// The head of a kept program file: magic, driver hash, payload checksum
// (64-bit FNV-1a), payload length, binary format; the driver's bytes follow.
constexpr size_t kHeader = 32;
constexpr size_t kChecksumAt = 16;

uint64_t Fnv1a(const char* bytes, size_t size) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) {
    h ^= static_cast<uint8_t>(bytes[i]);
    h *= 1099511628211ull;
  }
  return h;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Each file's inode: a file written again (a new file renamed over it) has another.
std::map<fs::path, ino_t> Inodes(const fs::path& folder) {
  std::map<fs::path, ino_t> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    struct stat st {};
    if (::stat(entry.path().c_str(), &st) == 0) out[entry.path()] = st.st_ino;
  }
  return out;
}

std::map<fs::path, std::string> KeptFiles(const fs::path& folder) {
  std::map<fs::path, std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) out[entry.path()] = ReadAll(entry.path());
  return out;
}

/// A lit red box under a sun, drawn by a fresh backend that keeps its
/// programs in `folder`: the centre pixel of the frame, or -1 in red when
/// nothing could be drawn.
struct Start {
  int red = -1, green = -1, blue = -1;
};

class ProgramKeeping : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    app_ = OpenTestWindow(kWindowSize, kWindowSize, /*pauseWhenInactive=*/false, error);
    if (!app_) RAGNAP_NO_WINDOW("no GL window can be opened here (" << error << "); CI runs this under xvfb-run -a");
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "this GL driver hands out no program binaries";
    std::string pattern = (fs::temp_directory_path() / "ragnap-programs-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    folder_ = fs::path(pattern) / "programs";
  }

  void TearDown() override {
    app_.reset();
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_.parent_path(), ec);
  }

  Start Draw() {
    std::string error;
    auto backend = engine::GlesBackend::Create(RAGNAP_SOURCE_DIR "/content", error);
    EXPECT_TRUE(backend) << error;
    if (!backend) return {};
    backend->KeepProgramsIn(folder_);
    engine::Scene scene;
    Start start;
    {
      engine::Renderer renderer(scene, std::move(backend));
      renderer.SetFramebufferSize(app_->DrawableSize());
      engine::FrameLoop loop(scene);
      engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
      cameraObject.SetTag("MainCamera");
      cameraObject.GetTransform().SetPosition({0, 1, -3});
      cameraObject.AddComponent<engine::Camera>().backgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
      scene.CreateObject("Sun").AddComponent<engine::Light>();
      engine::SceneObject& box = scene.CreateObject("Box");
      box.GetTransform().SetPosition({0, 1, 0});
      box.AddComponent<engine::MeshRenderer>().GetMaterial().SetColor("_Color", {0.95f, 0.2f, 0.2f, 1.0f});
      loop.RunFrame(1.0f / 60.0f);
      std::vector<uint8_t> pixels;
      glm::ivec2 size;
      if (renderer.ReadScreenPixels(pixels, size, error) && size == glm::ivec2(kWindowSize)) {
        const size_t i = (static_cast<size_t>(kWindowSize / 2) * kWindowSize + kWindowSize / 2) * 4;
        start = {pixels[i], pixels[i + 1], pixels[i + 2]};
      }
      scene.Clear();
    }
    return start;
  }

  std::unique_ptr<engine::SdlApp> app_;
  fs::path folder_;
};

TEST_F(ProgramKeeping, TheFirstStartKeepsItsProgramsAndTheNextLoadsThemUnchanged) {
  const Start first = Draw();
  ASSERT_GT(first.red, 120) << "the red box is drawn";
  const auto kept = KeptFiles(folder_);
  const auto inodes = Inodes(folder_);
  // The lit surfaces and the shadow map's depth.
  ASSERT_GE(kept.size(), 2u);
  for (const auto& [path, bytes] : kept) EXPECT_GT(bytes.size(), kHeader) << path;

  const Start second = Draw();
  EXPECT_EQ(second.red, first.red);
  EXPECT_EQ(second.green, first.green);
  EXPECT_EQ(second.blue, first.blue);
  // Loaded, not compiled again: nothing was rewritten and nothing added.
  EXPECT_EQ(KeptFiles(folder_), kept);
  EXPECT_EQ(Inodes(folder_), inodes);
}

TEST_F(ProgramKeeping, ADamagedOrForeignKeptProgramIsCompiledAgainAndReplaced) {
  const Start first = Draw();
  ASSERT_GT(first.red, 120);
  const auto kept = KeptFiles(folder_);
  ASSERT_FALSE(kept.empty());

  struct KeptDamage {
    const char* what;
    std::string (*apply)(std::string);
  };
  const KeptDamage damages[] = {
      {"cut short inside the header", [](std::string b) { return b.substr(0, 10); }},
      {"cut short inside the binary", [](std::string b) { return b.substr(0, b.size() - 7); }},
      {"a flipped byte in the binary", [](std::string b) {
         b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x5a);
         return b;
       }},
      {"from another driver", [](std::string b) {
         b[8] = static_cast<char>(b[8] ^ 1);
         return b;
       }},
      // Checks out, but the driver cannot use it (as after a driver update
      // that kept its name): only the driver itself can refuse this one.
      {"garbage the driver refuses", [](std::string b) {
         for (size_t i = kHeader; i < b.size(); ++i) b[i] = static_cast<char>(i * 131 + 7);
         const uint64_t checksum = Fnv1a(b.data() + kHeader, b.size() - kHeader);
         std::memcpy(b.data() + kChecksumAt, &checksum, sizeof checksum);
         return b;
       }},
      {"an empty file", [](std::string) { return std::string(); }},
  };
  for (const KeptDamage& damage : damages) {
    SCOPED_TRACE(damage.what);
    for (const auto& [path, bytes] : kept) WriteAll(path, damage.apply(bytes));
    const Start again = Draw();
    EXPECT_EQ(again.red, first.red);
    EXPECT_EQ(again.green, first.green);
    EXPECT_EQ(again.blue, first.blue);
    // Each was built again and kept whole: the next start can load it.
    const auto now = KeptFiles(folder_);
    EXPECT_EQ(now.size(), kept.size());
    for (const auto& [path, bytes] : now) {
      EXPECT_GT(bytes.size(), kHeader) << path;
      EXPECT_EQ(bytes.substr(0, 8), kept.at(path).substr(0, 8)) << path;
    }
  }
}

}  // namespace
