// A damaged font must be refused with a message before the glyph baker reads
// it: stb_truetype follows the file's offsets without looking at its size.

#include <gtest/gtest.h>

#include <stb/stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/render/FontAtlas.h"
#include "tests/support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ShippedFont() {
  std::ifstream in(RAGNAP_SOURCE_DIR "/content/fonts/DejaVuSans.ttf", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

uint32_t U16(const Bytes& b, size_t at) { return (uint32_t{b[at]} << 8) | b[at + 1]; }
uint32_t U32(const Bytes& b, size_t at) { return (U16(b, at) << 16) | U16(b, at + 2); }
void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v >> 16);
  Put16(b, at + 2, v & 0xFFFF);
}

/// Where each table's directory entry sits in the font.
std::map<std::string, size_t> DirectoryEntries(const Bytes& font) {
  std::map<std::string, size_t> entries;
  for (uint32_t i = 0; i < U16(font, 4); ++i) {
    const size_t entry = 12 + 16 * i;
    entries.emplace(std::string(font.begin() + entry, font.begin() + entry + 4), entry);
  }
  return entries;
}
size_t TableOffset(const Bytes& font, const std::string& tag) { return U32(font, DirectoryEntries(font).at(tag) + 8); }

/// The glyph the intact font draws `codepoint` with.
int GlyphOf(const Bytes& font, int codepoint) {
  stbtt_fontinfo info{};
  if (!stbtt_InitFont(&info, font.data(), 0)) return -1;
  return stbtt_FindGlyphIndex(&info, codepoint);
}

/// Where glyph `glyph`'s outline starts (long or short locations, as the head says).
size_t GlyphStart(const Bytes& font, int glyph) {
  const size_t loca = TableOffset(font, "loca");
  const bool longOffsets = U16(font, TableOffset(font, "head") + 50) == 1;
  const size_t offset = longOffsets ? U32(font, loca + 4 * glyph) : 2 * U16(font, loca + 2 * glyph);
  return TableOffset(font, "glyf") + offset;
}

struct Damage {
  const char* name;
  std::function<void(Bytes&)> damage;
  std::string says;  // what the message holds
};

TEST(FontCheck, EveryDamagedVariantOfTheShippedFontIsRefusedWithAMessage) {
  const Bytes shipped = ShippedFont();
  ASSERT_GT(shipped.size(), 100000u);
  const auto cut = [](size_t size) { return [size](Bytes& b) { b.resize(size); }; };
  const std::vector<Damage> damages = {
      {"empty", cut(0), "too short for a font (0 bytes)"},
      {"three bytes", cut(3), "too short for a font (3 bytes)"},
      {"the header only", cut(12), "its table directory runs past the end of the file"},
      {"cut inside the directory", cut(12 + 16 * 3 + 5), "its table directory runs past the end of the file"},
      {"cut after the directory", cut(12 + 16 * 20), "runs past the end of the file"},
      {"cut in half", [&](Bytes& b) { b.resize(shipped.size() / 2); }, "runs past the end of the file"},
      {"one byte short", [&](Bytes& b) { b.resize(shipped.size() - 1); }, "runs past the end of the file"},
      {"a table offset past the end",
       [](Bytes& b) { Put32(b, DirectoryEntries(b).at("cmap") + 8, static_cast<uint32_t>(b.size() + 16)); },
       "table 'cmap'"},
      {"a table length past the end",
       [](Bytes& b) { Put32(b, DirectoryEntries(b).at("glyf") + 12, 0xFFFFFFF0u); }, "table 'glyf'"},
      {"no glyf table", [](Bytes& b) { b[DirectoryEntries(b).at("glyf")] = 'x'; }, "no 'glyf' table"},
      {"no cmap table", [](Bytes& b) { b[DirectoryEntries(b).at("cmap")] = 'x'; }, "no 'cmap' table"},
      {"a font collection", [](Bytes& b) { Put32(b, 0, 0x74746366u); }, "a font collection"},
      {"an unknown location format", [](Bytes& b) { Put16(b, TableOffset(b, "head") + 50, 7); },
       "unknown glyph location format 7"},
      {"more glyphs than locations", [](Bytes& b) { Put16(b, TableOffset(b, "maxp") + 4, 0xFFFF); },
       "its 'loca' table is shorter than its glyph count"},
      {"no horizontal metrics", [](Bytes& b) { Put16(b, TableOffset(b, "hhea") + 34, 0); }, "no horizontal metrics"},
      {"a flat line height",
       [](Bytes& b) {
         Put16(b, TableOffset(b, "hhea") + 4, 0);
         Put16(b, TableOffset(b, "hhea") + 6, 0);
       },
       "line height"},
      {"a character map offset past its table",
       [](Bytes& b) {
         const size_t cmap = TableOffset(b, "cmap");
         for (uint32_t i = 0; i < U16(b, cmap + 2); ++i) Put32(b, cmap + 4 + 8 * i + 4, 0x7FFFFFFF);
       },
       "a 'cmap' encoding points outside the table"},
      {"a glyph outline past the glyf table",
       [](Bytes& b) {
         const int glyph = GlyphOf(b, 'A');
         const size_t loca = TableOffset(b, "loca");
         if (U16(b, TableOffset(b, "head") + 50) == 1) {
           Put32(b, loca + 4 * (glyph + 1), 0x7FFFFFF0u);
         } else {
           Put16(b, loca + 2 * (glyph + 1), 0xFFFF);
         }
       },
       "lies outside the 'glyf' table"},
      {"a glyph with more points than bytes",
       [](Bytes& b) {
         const size_t at = GlyphStart(b, GlyphOf(b, 'A'));
         const uint32_t contours = U16(b, at);
         Put16(b, at + 10 + 2 * (contours - 1), 0xFFF0);  // the last contour's last point
       },
       "its points run past its end"},
      // The rasterizer sizes the glyph's bitmap from this box and asserts
      // (or writes outside the bitmap) when the outline leaves it.
      {"an outline outside its box",
       [](Bytes& b) {
         const size_t at = GlyphStart(b, GlyphOf(b, 'A'));
         Put16(b, at + 6, U16(b, at + 2));  // xMax = xMin
       },
       "its outline leaves its bounding box"},
      // stb puts a component's points back into shorts: placed past their
      // range, the conversion is undefined.
      {"a component placed past the coordinates a glyph holds",
       [](Bytes& b) {
         const size_t at = GlyphStart(b, GlyphOf(b, 0xC0));
         Put16(b, at + 10, U16(b, at + 10) | 1);  // its offsets as words, the first of them the largest
         Put16(b, at + 14, 0x7FFF);
       },
       "a component is placed beyond the coordinates a glyph can hold"},
      {"a composite glyph that contains itself",
       [](Bytes& b) {
         const int glyph = GlyphOf(b, 0xC0);  // À: A and a grave accent
         const size_t at = GlyphStart(b, glyph);
         Put16(b, at + 10 + 2, static_cast<uint32_t>(glyph));
       },
       "nest too deep"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    Bytes font = shipped;
    d.damage(font);
    std::string error;
    EXPECT_FALSE(engine::FontAtlas::Check(font, error));
    EXPECT_NE(error.find(d.says), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(engine::FontAtlas::FromMemory(font, error), nullptr);
    EXPECT_NE(error.find(d.says), std::string::npos) << error;
  }
}

TEST(FontCheck, TheShippedFontPasses) {
  std::string error;
  EXPECT_TRUE(engine::FontAtlas::Check(ShippedFont(), error)) << error;
  // The composite case above relies on À being built from components.
  const Bytes font = ShippedFont();
  const size_t composite = GlyphStart(font, GlyphOf(font, 0xC0));
  EXPECT_LT(static_cast<int16_t>(U16(font, composite)), 0);
}

TEST(FontCheck, AnEmptyFontFileIsAMessageNamingIt) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "fonts");
  std::ofstream(dir / "fonts/empty.ttf").close();
  engine::Assets assets(dir.Path());
  std::string error;
  EXPECT_EQ(engine::FontAtlas::Load(assets, "fonts/empty.ttf", error), nullptr);
  EXPECT_EQ(error, "fonts/empty.ttf: too short for a font (0 bytes)");
}

}  // namespace
