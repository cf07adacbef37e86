// Content files past their documented size are errors naming the file,
// found before they are parsed or decoded.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Texture.h"
#include "tests/support/TempFolder.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FileSystem, AReadPastItsLimitIsRefusedBeforeAnythingIsKept) {
  TempFolder dir;
  WriteFile(dir / "ten.bin", "0123456789");
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(engine::FileSystem::ReadBytes(dir / "ten.bin", bytes, error, 10)) << error;
  EXPECT_EQ(bytes.size(), 10u);
  EXPECT_FALSE(engine::FileSystem::ReadBytes(dir / "ten.bin", bytes, error, 9));
  EXPECT_EQ(error, (dir / "ten.bin").string() + ": too big: 10 bytes, over the limit of 9 bytes");
  EXPECT_TRUE(bytes.empty());
}

TEST(FileSystem, SizesReadAsAPersonWouldSayThem) {
  EXPECT_EQ(engine::FileSystem::SizeText(1), "1 byte");
  EXPECT_EQ(engine::FileSystem::SizeText(1000), "1000 bytes");
  EXPECT_EQ(engine::FileSystem::SizeText(64 * 1024), "64 KiB");
  EXPECT_EQ(engine::FileSystem::SizeText(uint64_t{4} << 20), "4 MiB");
  EXPECT_EQ(engine::FileSystem::SizeText(5 * 1024 * 1024 + 512 * 1024), "5.5 MiB");
}

TEST(ContentLimits, EveryKindOfContentFilePastItsLimitIsAnErrorNamingIt) {
  TempFolder dir;
  engine::Assets assets(dir.Path());
  // Made here, not shipped: 5 MiB of a valid level, one past the JSON limit.
  std::string big = R"({ "name": "Big", "padding": ")";
  big += std::string(5 * 1024 * 1024 - big.size() - 3, 'x');
  big += "\" }";
  WriteFile(dir / "levels/big.json", big);
  // 200,000 brackets: far under the byte limit, far over the depth.
  WriteFile(dir / "levels/deep.json", std::string(200000, '[') + std::string(200000, ']'));
  nlohmann::json json;
  std::string error;
  EXPECT_FALSE(assets.ReadJson("levels/big.json", json, error));
  EXPECT_EQ(error, "levels/big.json: too big for a content file: 5 MiB, over the limit of 4 MiB");
  EXPECT_TRUE(json.is_null());
  EXPECT_FALSE(assets.ReadJson("levels/deep.json", json, error));
  EXPECT_EQ(error, "levels/deep.json: too deep for a content file: arrays and objects nest deeper than 128");

  // The rest with lowered limits, against shipped files just past them.
  engine::Assets shipped(RAGNAP_SOURCE_DIR "/content");
  engine::ContentLimits limits;
  limits.imageSide = 127;  // the sprite is 128 x 128
  limits.fileBytes = 700 * 1024;  // the font is 742 KiB
  shipped.SetLimits(limits);
  EXPECT_EQ(shipped.Load<engine::Texture>("sprites/icon_circle.png", error), nullptr);
  EXPECT_EQ(error, "sprites/icon_circle.png: too big for a content image: 128 x 128 pixels, over the limit of 127 a side");
  EXPECT_EQ(engine::FontAtlas::Load(shipped, "fonts/DejaVuSans.ttf", error), nullptr);
  EXPECT_EQ(error, "fonts/DejaVuSans.ttf: too big for a content file: 759720 bytes, over the limit of 700 KiB");
}

TEST(ContentLimits, FilesAtTheLimitStillLoad) {
  TempFolder dir;
  engine::ContentLimits limits;
  limits.jsonDepth = 3;
  limits.jsonBytes = 40;
  engine::Assets assets(dir.Path());
  assets.SetLimits(limits);
  WriteFile(dir / "a.json", R"({ "a": [ { "b": 1 } ] })");
  WriteFile(dir / "b.json", R"({ "a": [ { "b": [1] } ] })");
  nlohmann::json json;
  std::string error;
  EXPECT_TRUE(assets.ReadJson("a.json", json, error)) << error;
  EXPECT_EQ(json["a"][0]["b"], 1);
  EXPECT_FALSE(assets.ReadJson("b.json", json, error));
  EXPECT_EQ(error, "b.json: too deep for a content file: arrays and objects nest deeper than 3");

  engine::Assets shipped(RAGNAP_SOURCE_DIR "/content");
  engine::ContentLimits exact;
  exact.imageSide = 128;
  exact.fileBytes = 759720;
  shipped.SetLimits(exact);
  EXPECT_NE(shipped.Load<engine::Texture>("sprites/icon_circle.png", error), nullptr) << error;
  EXPECT_NE(engine::FontAtlas::Load(shipped, "fonts/DejaVuSans.ttf", error), nullptr) << error;
}

}  // namespace
