#include "engine/render/FontAtlas.h"

#include <algorithm>

#include "engine/content/Assets.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace engine {

namespace {

// Glyphs are baked once at this line height; 2 x 2 oversampling keeps them
// clean when drawn smaller (phone text is mostly 24..64 px at half scale).
constexpr float kBakeSize = 64.0f;
constexpr int kAtlasSize = 2048;
constexpr int kFirstLow = 32, kCountLow = 95;    // ' ' .. '~'
constexpr int kFirstHigh = 160, kCountHigh = 96;  // Latin-1 supplement

// Decodes one UTF-8 sequence; malformed bytes come out as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t first = byte(i++);
  if (first < 0x80) return first;
  int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  uint32_t cp = first & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace

struct FontAtlas::Data {
  std::vector<uint8_t> ttf;
  stbtt_fontinfo info{};
  std::vector<stbtt_packedchar> low = std::vector<stbtt_packedchar>(kCountLow);
  std::vector<stbtt_packedchar> high = std::vector<stbtt_packedchar>(kCountHigh);
  float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;  // baked pixels

  const stbtt_packedchar* Find(uint32_t cp, int& index, const std::vector<stbtt_packedchar>*& table) const {
    if (cp >= kFirstLow && cp < static_cast<uint32_t>(kFirstLow + kCountLow)) {
      index = static_cast<int>(cp) - kFirstLow;
      table = &low;
    } else if (cp >= kFirstHigh && cp < static_cast<uint32_t>(kFirstHigh + kCountHigh)) {
      index = static_cast<int>(cp) - kFirstHigh;
      table = &high;
    } else {
      return nullptr;
    }
    return &(*table)[static_cast<size_t>(index)];
  }
};

FontAtlas::FontAtlas() : data_(std::make_unique<Data>()) {}
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Load(const Assets& assets, const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!assets.ReadBytes(path, bytes, error)) return nullptr;
  auto atlas = FromMemory(std::move(bytes), error);
  if (!atlas) error = path + ": " + error;
  return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::FromMemory(std::vector<uint8_t> ttf, std::string& error) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  Data& d = *atlas->data_;
  d.ttf = std::move(ttf);
  const int offset = stbtt_GetFontOffsetForIndex(d.ttf.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&d.info, d.ttf.data(), offset)) {
    error = "not a TrueType font";
    return nullptr;
  }
  atlas->width_ = kAtlasSize;
  atlas->height_ = kAtlasSize;
  atlas->pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, atlas->pixels_.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
    error = "cannot start packing glyphs";
    return nullptr;
  }
  stbtt_PackSetOversampling(&pack, 2, 2);
  stbtt_pack_range ranges[2] = {};
  ranges[0] = {kBakeSize, kFirstLow, nullptr, kCountLow, d.low.data(), 0, 0};
  ranges[1] = {kBakeSize, kFirstHigh, nullptr, kCountHigh, d.high.data(), 0, 0};
  const int packed = stbtt_PackFontRanges(&pack, d.ttf.data(), 0, ranges, 2);
  stbtt_PackEnd(&pack);
  if (!packed) {
    error = "glyphs do not fit the atlas";
    return nullptr;
  }
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&d.info, &ascent, &descent, &lineGap);
  const float scale = stbtt_ScaleForPixelHeight(&d.info, kBakeSize);
  d.ascent = ascent * scale;
  d.descent = descent * scale;
  d.lineGap = lineGap * scale;
  return atlas;
}

float FontAtlas::MeasureLine(std::string_view text, float fontSize) const {
  const float scale = fontSize / kBakeSize;
  float width = 0.0f;
  for (size_t i = 0; i < text.size();) {
    int index = 0;
    const std::vector<stbtt_packedchar>* table = nullptr;
    if (const stbtt_packedchar* c = data_->Find(NextCodepoint(text, i), index, table)) width += c->xadvance * scale;
  }
  return width;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, float fontSize, glm::vec2 min, glm::vec2 max,
                                         int alignment) const {
  std::vector<GlyphQuad> quads;
  Layout(text, fontSize, min, max, alignment, quads);
  return quads;
}

template <class F>
void FontAtlas::ForEachLine(std::string_view text, float fontSize, float wrapWidth, F&& line) const {
  // Greedy wrap: words join a line while it fits; a too-long word stands
  // alone. Words are split at every space, so a line is always one stretch of
  // its paragraph (from its first word to its last, the spaces between kept)
  // and can be handed on as a view, with nothing copied; spaces before a
  // line's first word are dropped.
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = text.substr(start, end - start);
    size_t lineStart = 0, lineEnd = 0;
    bool lineEmpty = true;
    size_t w = 0;
    while (w < paragraph.size()) {
      const size_t spaceEnd = std::min(paragraph.find(' ', w), paragraph.size());
      if (lineEmpty) {
        lineStart = w;
        lineEnd = spaceEnd;
        lineEmpty = spaceEnd == w;
      } else if (wrapWidth > 0.0f && MeasureLine(paragraph.substr(lineStart, spaceEnd - lineStart), fontSize) > wrapWidth) {
        line(paragraph.substr(lineStart, lineEnd - lineStart));
        lineStart = w;
        lineEnd = spaceEnd;
        lineEmpty = spaceEnd == w;
      } else {
        lineEnd = spaceEnd;
      }
      w = spaceEnd + 1;
    }
    line(lineEmpty ? std::string_view() : paragraph.substr(lineStart, lineEnd - lineStart));
    if (end == text.size()) break;
    start = end + 1;
  }
}

void FontAtlas::Layout(std::string_view text, float fontSize, glm::vec2 min, glm::vec2 max, int alignment,
                       std::vector<GlyphQuad>& quads) const {
  quads.clear();
  const float scale = fontSize / kBakeSize;
  const float wrapWidth = max.x - min.x;
  size_t lineCount = 0;
  ForEachLine(text, fontSize, wrapWidth, [&](std::string_view) { ++lineCount; });

  const float lineHeight = (data_->ascent - data_->descent + data_->lineGap) * scale;
  const float blockHeight = lineHeight * static_cast<float>(lineCount) - data_->lineGap * scale;
  const float top = 0.5f * (min.y + max.y) - 0.5f * blockHeight;
  const float invW = 1.0f / static_cast<float>(width_), invH = 1.0f / static_cast<float>(height_);
  size_t k = 0;
  ForEachLine(text, fontSize, wrapWidth, [&](std::string_view line) {
    const float width = MeasureLine(line, fontSize);
    float x = alignment < 0 ? min.x : alignment > 0 ? max.x - width : 0.5f * (min.x + max.x) - 0.5f * width;
    const float baseline = top + lineHeight * static_cast<float>(k++) + data_->ascent * scale;
    for (size_t i = 0; i < line.size();) {
      int index = 0;
      const std::vector<stbtt_packedchar>* table = nullptr;
      const stbtt_packedchar* c = data_->Find(NextCodepoint(line, i), index, table);
      if (!c) continue;
      // Packed metrics are in baked pixels relative to the pen; scale them to the item's size.
      if (c->x1 > c->x0) {
        quads.push_back({{x + c->xoff * scale, baseline + c->yoff * scale},
                         {x + c->xoff2 * scale, baseline + c->yoff2 * scale},
                         {c->x0 * invW, c->y0 * invH},
                         {c->x1 * invW, c->y1 * invH}});
      }
      x += c->xadvance * scale;
    }
  });
}

}  // namespace engine
