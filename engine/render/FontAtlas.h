#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets;

/// One glyph placed on screen: a rectangle in the item's pixels and where it
/// sits in the atlas (0..1, v down).
struct GlyphQuad {
  glm::vec2 min;
  glm::vec2 max;
  glm::vec2 uvMin;
  glm::vec2 uvMax;
};

/// A TTF baked once into a single-channel coverage atlas (Latin-1), and the
/// text layout the UI draws with: greedy word wrap inside a rectangle, lines
/// centred vertically, aligned left, centre or right. CPU only; the backend
/// uploads `Pixels()`.
class FontAtlas {
 public:
  /// Null with `error` set for an unreadable content file or one that fails Check.
  static std::unique_ptr<FontAtlas> Load(const Assets& assets, const std::string& path, std::string& error);
  static std::unique_ptr<FontAtlas> FromMemory(std::vector<uint8_t> ttf, std::string& error);

  /// Whether `ttf` can be baked without reading outside it: a TrueType font
  /// (glyf outlines, no collection) whose table directory and every table
  /// lie inside the file, with cmap, head, hhea, hmtx, loca, glyf and maxp
  /// present, and whose character map, metrics and outlines for the baked
  /// characters (and the missing-glyph glyph) stay inside their tables.
  /// stb_truetype trusts all of that, so a damaged file would otherwise be
  /// read past its end. False with `error` saying what is wrong.
  static bool Check(const std::vector<uint8_t>& ttf, std::string& error);
  ~FontAtlas();

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Width() * Height() bytes of coverage, rows from the top.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  /// Glyphs for `text` (UTF-8; characters outside the atlas are skipped) at
  /// `fontSize` pixels of line height, wrapped to the width of [min, max].
  std::vector<GlyphQuad> Layout(std::string_view text, float fontSize, glm::vec2 min, glm::vec2 max,
                                int alignment) const;
  /// The same into `quads` (emptied first), which keeps its memory: a label
  /// drawn every frame then allocates nothing.
  void Layout(std::string_view text, float fontSize, glm::vec2 min, glm::vec2 max, int alignment,
              std::vector<GlyphQuad>& quads) const;
  /// Width of one line of `text` at `fontSize`, no wrapping.
  float MeasureLine(std::string_view text, float fontSize) const;

  struct Data;

 private:
  FontAtlas();
  /// Calls `line` with each line of `text` as laid out, wrapped at `wrapWidth`.
  template <class F>
  void ForEachLine(std::string_view text, float fontSize, float wrapWidth, F&& line) const;
  std::unique_ptr<Data> data_;
  std::vector<uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
