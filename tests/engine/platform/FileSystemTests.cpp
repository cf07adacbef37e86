#include "engine/platform/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Texture.h"
#include "tests/support/TempFolder.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps a platform from translating line ends, which would spoil the byte
  // comparisons.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

TEST(FileSystem, ReadsEveryByteUnchanged) {
  TempFolder dir;
  // NULs, CR LF and high bytes come back as written; larger than one read chunk.
  std::string bytes("a\0b\r\nc\xff", 7);
  while (bytes.size() < 200 * 1024) bytes += bytes;
  WriteFile(dir / "data.bin", bytes);
  std::vector<uint8_t> read;
  std::string error;
  ASSERT_TRUE(engine::FileSystem::ReadBytes(dir / "data.bin", read, error)) << error;
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
  std::string text;
  ASSERT_TRUE(engine::FileSystem::ReadText(dir / "data.bin", text, error)) << error;
  EXPECT_EQ(text, bytes);
}

TEST(FileSystem, AnEmptyFileReadsAsNothing) {
  TempFolder dir;
  WriteFile(dir / "empty.txt", "");
  std::string text = "stale";
  std::string error;
  EXPECT_TRUE(engine::FileSystem::ReadText(dir / "empty.txt", text, error)) << error;
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(engine::FileSystem::CanRead(dir / "empty.txt"));
}

TEST(FileSystem, WhatCannotBeReadIsNamed) {
  TempFolder dir;
  struct Case {
    std::filesystem::path path;
    std::string says;
  };
  const Case cases[] = {
      {dir / "missing.json", "missing.json: cannot be read"},
      {dir.Path(), "cannot be read: a folder where a file is expected"},
      {"", "not a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string text = "stale";
    std::string error;
    EXPECT_FALSE(engine::FileSystem::ReadText(c.path, text, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(engine::FileSystem::CanRead(c.path));
  }
}

TEST(FileSystem, ContentReadsGoThroughIt) {
  TempFolder dir;
  WriteFile(dir / "shaders/a.vert", "void main() {}\n");
  WriteFile(dir / "sprites/bad.png", "not a png");
  WriteFile(dir / "fonts/bad.ttf", "not a font");
  engine::Assets assets(dir.Path());
  std::string text;
  std::string error;
  ASSERT_TRUE(assets.ReadText("shaders/a.vert", text, error)) << error;
  EXPECT_EQ(text, "void main() {}\n");
  EXPECT_FALSE(assets.ReadText("shaders/none.vert", text, error));
  EXPECT_EQ(error, "shaders/none.vert: file not found");
  error.clear();
  EXPECT_EQ(assets.Load<engine::Texture>("sprites/bad.png", error), nullptr);
  EXPECT_EQ(error.rfind("sprites/bad.png: not a readable image", 0), 0u) << error;
  error.clear();
  EXPECT_EQ(engine::FontAtlas::Load(assets, "fonts/bad.ttf", error), nullptr);
  EXPECT_EQ(error, "fonts/bad.ttf: not a TrueType font");
}

TEST(FileSystem, ContentJsonThatDoesNotParseIsAnErrorNamingTheFile) {
  TempFolder dir;
  struct Case {
    const char* path;
    const char* bytes;  // null: no such file
    std::string error;
  };
  const Case cases[] = {
      {"levels/cut.json", "{ \"name\": ", "levels/cut.json: not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 11"},
      // Too large for a double: the parser reports it as out_of_range, not as a parse error.
      {"levels/huge.json", "{ \"mass\": 1e999 }", "levels/huge.json: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
      {"levels/none.json", nullptr, "levels/none.json: file not found"},
  };
  engine::Assets assets(dir.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.bytes) WriteFile(dir / c.path, c.bytes);
    nlohmann::json json = {{"stale", true}};
    std::string error;
    EXPECT_FALSE(assets.ReadJson(c.path, json, error));
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    EXPECT_TRUE(json.is_null());
  }
  WriteFile(dir / "levels/fine.json", "// a comment\n{ \"mass\": 1e300 }");
  nlohmann::json json;
  std::string error;
  ASSERT_TRUE(assets.ReadJson("levels/fine.json", json, error)) << error;
  EXPECT_EQ(json["mass"].get<double>(), 1e300);
}

TEST(FileSystem, TheShippedFontLoadsFromContent) {
  engine::Assets assets(RAGNAP_SOURCE_DIR "/content");
  std::string error;
  const auto font = engine::FontAtlas::Load(assets, "fonts/DejaVuSans.ttf", error);
  ASSERT_NE(font, nullptr) << error;
  EXPECT_GT(font->MeasureLine("Tap to play", 64.0f), 100.0f);
  EXPECT_TRUE(engine::FileSystem::CanRead(RAGNAP_SOURCE_DIR "/content/fonts/DejaVuSans.LICENSE"));
}

}  // namespace

namespace {

TEST(FileSystem, WriteReplacingMakesTheFolderAndReplacesTheFileWhole) {
  TempFolder dir;
  const std::filesystem::path file = dir / "cache" / "deeper" / "kept.bin";
  std::string error;
  const std::string first("one\0two", 7);
  ASSERT_TRUE(engine::FileSystem::WriteReplacing(file, first.data(), first.size(), error)) << error;
  std::string read;
  ASSERT_TRUE(engine::FileSystem::ReadText(file, read, error)) << error;
  EXPECT_EQ(read, first);
  const std::string second = "a shorter one";
  ASSERT_TRUE(engine::FileSystem::WriteReplacing(file, second.data(), second.size(), error)) << error;
  ASSERT_TRUE(engine::FileSystem::ReadText(file, read, error)) << error;
  EXPECT_EQ(read, second);
  // Only the file itself is left: the temporary was renamed over it.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(FileSystem, WriteReplacingSaysWhyItCannotWrite) {
  TempFolder dir;
  WriteFile(dir / "plain", "a file where a folder would go");
  std::string error;
  EXPECT_FALSE(engine::FileSystem::WriteReplacing(dir / "plain" / "kept.bin", "x", 1, error));
  EXPECT_NE(error.find("kept.bin.tmp: cannot be written"), std::string::npos) << error;
}

}  // namespace
