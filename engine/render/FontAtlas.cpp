#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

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
  // The first byte is read without a check, so `i` must be inside `text`. After a broken sequence
  // `i` stays on the offending byte, which the next call reads as a new start.
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t first = byte(i++);
  if (first < 0x80) return first;
  int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the payload bits of the lead byte. For C3 A9, `extra` is 1: 0x03 is kept, then shifted
  // and joined with 0x29 to give 0xE9, the letter é.
  uint32_t cp = first & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace

namespace {

/// Big-endian reads that fail instead of reading past the end of the file.
class FontBytes {
 public:
  explicit FontBytes(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  uint64_t Size() const { return bytes_.size(); }
  bool Has(uint64_t offset, uint64_t length) const { return offset <= Size() && length <= Size() - offset; }
  bool U8(uint64_t at, uint32_t& out) const {
    if (!Has(at, 1)) return false;
    out = bytes_[at];
    return true;
  }
  bool U16(uint64_t at, uint32_t& out) const {
    if (!Has(at, 2)) return false;
    out = (uint32_t{bytes_[at]} << 8) | bytes_[at + 1];
    return true;
  }
  bool S16(uint64_t at, int32_t& out) const {
    uint32_t u = 0;
    if (!U16(at, u)) return false;
    out = static_cast<int16_t>(static_cast<uint16_t>(u));
    return true;
  }
  bool U32(uint64_t at, uint32_t& out) const {
    uint32_t high = 0, low = 0;
    if (!U16(at, high) || !U16(at + 2, low)) return false;
    out = (high << 16) | low;
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
};

struct Table {
  uint64_t offset = 0;
  uint64_t length = 0;
  bool found = false;
};

// Outlines nest components inside components; real fonts go two or three deep.
constexpr int kMaxComponentDepth = 8;
// Points one baked glyph may expand to (stb allocates its outline at once).
constexpr uint64_t kMaxGlyphPoints = 1 << 18;
// A placed component's points go back into shorts; keep clear of their end
// so float rounding cannot push one past it.
constexpr float kMaxPlacedCoordinate = 32000.0f;

class FontChecker {
 public:
  explicit FontChecker(const std::vector<uint8_t>& ttf) : bytes_(ttf), f_(ttf) {}

  bool Run(std::string& error) {
    if (!Directory() || !Header() || !CharacterMap()) {
      error = why_;
      return false;
    }
    std::vector<uint32_t> glyphs{0};  // the missing-glyph glyph stands in for unmapped characters
    for (const auto& [first, count] : {std::pair{kFirstLow, kCountLow}, std::pair{kFirstHigh, kCountHigh}}) {
      for (int cp = first; cp < first + count; ++cp) {
        uint32_t glyph = 0;
        if (!GlyphOf(static_cast<uint32_t>(cp), glyph)) {
          error = why_;
          return false;
        }
        glyphs.push_back(glyph);
      }
    }
    for (uint32_t glyph : glyphs) {
      uint64_t points = 0;
      float extent = 0.0f;
      if (!Metrics(glyph) || !Outline(glyph, 0, points, extent)) {
        error = why_;
        return false;
      }
    }
    if (!InsideBoxes(glyphs)) {
      error = why_;
      return false;
    }
    return true;
  }

 private:
  bool Fail(std::string reason) {
    why_ = std::move(reason);
    return false;
  }

  bool Directory() {
    uint32_t version = 0, count = 0;
    const auto tooShort = [&] { return Fail("too short for a font (" + std::to_string(f_.Size()) + " bytes)"); };
    if (!f_.U32(0, version)) return tooShort();
    if (version == 0x74746366u) return Fail("a font collection, not a single TrueType font");  // "ttcf"
    if (version != 0x00010000u && version != 0x74727565u) return Fail("not a TrueType font");  // 1.0 or "true"
    if (!f_.U16(4, count)) return tooShort();
    if (!f_.Has(12, uint64_t{16} * count)) return Fail("its table directory runs past the end of the file");
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t entry = 12 + uint64_t{16} * i;
      char tag[5] = {};
      for (int k = 0; k < 4; ++k) {
        uint32_t c = 0;
        f_.U8(entry + k, c);
        tag[k] = static_cast<char>(c);
      }
      uint32_t offset = 0, length = 0;
      f_.U32(entry + 8, offset);
      f_.U32(entry + 12, length);
      if (!f_.Has(offset, length)) {
        return Fail("table '" + std::string(tag) + "' (" + std::to_string(offset) + " + " + std::to_string(length) +
                    " bytes) runs past the end of the file (" + std::to_string(f_.Size()) + " bytes)");
      }
      // stb_truetype takes the first table of each name; so does this check.
      for (auto& [name, table] : tables_) {
        if (!table->found && std::string_view(tag, 4) == name) *table = {offset, length, true};
      }
    }
    for (auto& [name, table] : tables_) {
      if (!table->found && name != std::string_view("kern") && name != std::string_view("GPOS")) {
        return Fail("no '" + std::string(name) + "' table");
      }
    }
    return true;
  }

  bool Header() {
    if (head_.length < 54) return Fail("its 'head' table is too short");
    f_.U16(head_.offset + 50, locFormat_);
    if (locFormat_ > 1) return Fail("unknown glyph location format " + std::to_string(locFormat_));
    if (maxp_.length < 6) return Fail("its 'maxp' table is too short");
    f_.U16(maxp_.offset + 4, glyphCount_);
    if (glyphCount_ == 0) return Fail("no glyphs");
    if (hhea_.length < 36) return Fail("its 'hhea' table is too short");
    int32_t ascent = 0, descent = 0;
    f_.S16(hhea_.offset + 4, ascent);
    f_.S16(hhea_.offset + 6, descent);
    if (ascent - descent <= 0) return Fail("its line height (ascent - descent) is not positive");
    f_.U16(hhea_.offset + 34, longMetrics_);
    if (longMetrics_ == 0) return Fail("no horizontal metrics");
    const uint64_t locaEntry = locFormat_ == 0 ? 2 : 4;
    if (loca_.length < locaEntry * (uint64_t{glyphCount_} + 1)) return Fail("its 'loca' table is shorter than its glyph count");
    return true;
  }

  bool CharacterMap() {
    uint32_t count = 0;
    if (cmap_.length < 4) return Fail("its 'cmap' table is too short");
    f_.U16(cmap_.offset + 2, count);
    if (cmap_.length < 4 + uint64_t{8} * count) return Fail("its 'cmap' table is shorter than its encoding list");
    // The same choice as stb_truetype: the last Unicode encoding listed.
    uint64_t chosen = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t record = cmap_.offset + 4 + uint64_t{8} * i;
      uint32_t platform = 0, encoding = 0, offset = 0;
      f_.U16(record, platform);
      f_.U16(record + 2, encoding);
      f_.U32(record + 4, offset);
      if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) {
        if (offset == 0 || offset >= cmap_.length) return Fail("a 'cmap' encoding points outside the table");
        chosen = cmap_.offset + offset;
      }
    }
    if (chosen == 0) return Fail("no Unicode character map");
    map_ = chosen;
    if (!f_.U16(map_, mapFormat_)) return Fail("its character map runs past the end of the file");
    if (mapFormat_ != 0 && mapFormat_ != 4 && mapFormat_ != 6 && mapFormat_ != 12 && mapFormat_ != 13) {
      return Fail("unsupported character map format " + std::to_string(mapFormat_));
    }
    if (mapFormat_ == 12 || mapFormat_ == 13) {
      uint32_t groups = 0;
      if (!f_.U32(map_ + 12, groups) || !f_.Has(map_ + 16, uint64_t{12} * groups)) {
        return Fail("its character map runs past the end of the file");
      }
    }
    return true;
  }

  /// stb_truetype's lookup, step for step, every read checked.
  bool GlyphOf(uint32_t cp, uint32_t& glyph) {
    const auto past = [&] { return Fail("its character map runs past the end of the file"); };
    glyph = 0;
    const uint64_t m = map_;
    if (mapFormat_ == 0) {
      uint32_t bytes = 0;
      if (!f_.U16(m + 2, bytes)) return past();
      if (static_cast<int64_t>(cp) < static_cast<int64_t>(bytes) - 6 && !f_.U8(m + 6 + cp, glyph)) return past();
    } else if (mapFormat_ == 6) {
      uint32_t first = 0, count = 0;
      if (!f_.U16(m + 6, first) || !f_.U16(m + 8, count)) return past();
      if (cp >= first && cp < first + count && !f_.U16(m + 10 + uint64_t{cp - first} * 2, glyph)) return past();
    } else if (mapFormat_ == 4) {
      uint32_t segX2 = 0, rangeX2 = 0, selector = 0, shiftX2 = 0;
      if (!f_.U16(m + 6, segX2) || !f_.U16(m + 8, rangeX2) || !f_.U16(m + 10, selector) || !f_.U16(m + 12, shiftX2)) {
        return past();
      }
      const uint32_t segments = segX2 >> 1;
      uint32_t searchRange = rangeX2 >> 1;
      const uint32_t rangeShift = shiftX2 >> 1;
      const uint64_t endCount = m + 14;
      uint64_t search = endCount;
      uint32_t value = 0;
      if (!f_.U16(search + rangeShift * 2, value)) return past();
      if (cp >= value) search += rangeShift * 2;
      search -= 2;
      for (; selector > 0; --selector) {
        searchRange >>= 1;
        if (!f_.U16(search + searchRange * 2, value)) return past();
        if (cp > value) search += searchRange * 2;
      }
      search += 2;
      const uint32_t item = static_cast<uint16_t>((search - endCount) >> 1);
      uint32_t start = 0, last = 0;
      if (!f_.U16(m + 14 + segments * 2 + 2 + 2 * item, start) || !f_.U16(endCount + 2 * item, last)) return past();
      if (cp < start || cp > last) return true;
      uint32_t offset = 0;
      if (!f_.U16(m + 14 + segments * 6 + 2 + 2 * item, offset)) return past();
      if (offset == 0) {
        int32_t delta = 0;
        if (!f_.S16(m + 14 + segments * 4 + 2 + 2 * item, delta)) return past();
        glyph = static_cast<uint16_t>(cp + static_cast<uint32_t>(delta));
      } else if (!f_.U16(offset + uint64_t{cp - start} * 2 + m + 14 + segments * 6 + 2 + 2 * item, glyph)) {
        return past();
      }
    } else {
      uint32_t groups = 0;
      f_.U32(m + 12, groups);
      int64_t low = 0, high = groups;
      while (low < high) {
        const int64_t mid = low + ((high - low) >> 1);
        uint32_t startChar = 0, endChar = 0, startGlyph = 0;
        f_.U32(m + 16 + mid * 12, startChar);
        f_.U32(m + 16 + mid * 12 + 4, endChar);
        if (cp < startChar) {
          high = mid;
        } else if (cp > endChar) {
          low = mid + 1;
        } else {
          f_.U32(m + 16 + mid * 12 + 8, startGlyph);
          const uint64_t found = mapFormat_ == 12 ? uint64_t{startGlyph} + cp - startChar : startGlyph;
          glyph = found > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(found);
          break;
        }
      }
    }
    if (glyph >= glyphCount_) {
      return Fail("character " + std::to_string(cp) + " maps to glyph " + std::to_string(glyph) + " of " +
                  std::to_string(glyphCount_));
    }
    return true;
  }

  bool Metrics(uint32_t glyph) {
    const uint32_t longs = std::min(longMetrics_, glyphCount_);
    const uint64_t needed = glyph < longs ? uint64_t{4} * (glyph + 1)
                                          : uint64_t{4} * longs + uint64_t{2} * (glyph - longs + 1);
    // A glyph past the long metrics also reads the last long advance.
    if (hmtx_.length < std::max<uint64_t>(needed, uint64_t{4} * longs)) return Fail("its 'hmtx' table is too short");
    return true;
  }

  /// Where glyph `glyph`'s outline lies in the file; empty when it has none.
  bool Extent(uint32_t glyph, uint64_t& begin, uint64_t& end) {
    uint32_t a = 0, b = 0;
    if (locFormat_ == 0) {
      f_.U16(loca_.offset + uint64_t{glyph} * 2, a);
      f_.U16(loca_.offset + uint64_t{glyph} * 2 + 2, b);
      a *= 2;
      b *= 2;
    } else {
      f_.U32(loca_.offset + uint64_t{glyph} * 4, a);
      f_.U32(loca_.offset + uint64_t{glyph} * 4 + 4, b);
    }
    begin = glyf_.offset + a;
    end = glyf_.offset + b;
    if (a == b) return true;
    if (a > b || b > glyf_.length) return Fail("glyph " + std::to_string(glyph) + " lies outside the 'glyf' table");
    if (end - begin < 10) return Fail("glyph " + std::to_string(glyph) + " is too short");
    return true;
  }

  /// Walks the outline as stb_truetype will, counting its points and
  /// finding the largest coordinate it will hold (`extent`, either axis).
  bool Outline(uint32_t glyph, int depth, uint64_t& points, float& extent) {
    if (depth > kMaxComponentDepth) return Fail("glyph components nest too deep (or contain themselves)");
    extent = 0.0f;
    if (glyph >= glyphCount_) return true;  // stb draws such a component as nothing
    if (auto known = counted_.find(glyph); known != counted_.end()) {
      points += known->second.points;
      extent = known->second.extent;
      return true;
    }
    uint64_t begin = 0, end = 0;
    if (!Extent(glyph, begin, end)) return false;
    const std::string which = "glyph " + std::to_string(glyph);
    const auto inside = [&](uint64_t at, uint64_t length) { return at <= end && length <= end - at; };
    uint64_t own = 0;
    if (begin != end) {
      int32_t contours = 0, xMin = 0, yMin = 0, xMax = 0, yMax = 0;
      f_.S16(begin, contours);
      f_.S16(begin + 2, xMin);
      f_.S16(begin + 4, yMin);
      f_.S16(begin + 6, xMax);
      f_.S16(begin + 8, yMax);
      // The box sizes the glyph's bitmap: turned inside out it would be a negative size.
      if (xMin > xMax || yMin > yMax) return Fail(which + ": its bounding box is inside out");
      if (contours > 0) {
        const uint64_t endPoints = begin + 10;
        uint32_t instructions = 0;
        if (!inside(endPoints, uint64_t{2} * contours + 2)) return Fail(which + ": its contours run past its end");
        f_.U16(endPoints + uint64_t{2} * contours, instructions);
        uint32_t previous = 0;
        for (int32_t c = 0; c < contours; ++c) {
          uint32_t last = 0;
          f_.U16(endPoints + uint64_t{2} * c, last);
          if (c > 0 && last <= previous) return Fail(which + ": its contours are out of order");
          previous = last;
        }
        const uint32_t count = previous + 1;
        uint32_t lastStart = 0;
        if (contours > 1) {
          f_.U16(endPoints + uint64_t{2} * (contours - 2), lastStart);
          ++lastStart;
        }
        uint64_t at = endPoints + uint64_t{2} * contours + 2 + instructions;
        std::vector<uint8_t> flags(count);
        uint64_t xBytes = 0, yBytes = 0;
        for (uint32_t i = 0, repeat = 0; i < count; ++i) {
          uint32_t flag = 0;
          if (repeat == 0) {
            if (!inside(at, 1)) return Fail(which + ": its points run past its end");
            f_.U8(at++, flag);
            if (flag & 8) {
              if (!inside(at, 1)) return Fail(which + ": its points run past its end");
              f_.U8(at++, repeat);
            }
          } else {
            flag = flags[i - 1];
            --repeat;
          }
          flags[i] = static_cast<uint8_t>(flag);
          xBytes += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
          yBytes += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
        }
        if (!inside(at, xBytes + yBytes)) return Fail(which + ": its points run past its end");
        // The coordinates as stb decodes them (deltas summed, kept as shorts).
        for (const int axis : {0, 1}) {
          const uint32_t byteFlag = axis == 0 ? 2 : 4, sameFlag = axis == 0 ? 16 : 32;
          int32_t value = 0;
          for (uint32_t i = 0; i < count; ++i) {
            uint32_t byte = 0;
            int32_t word = 0;
            if (flags[i] & byteFlag) {
              f_.U8(at++, byte);
              value += (flags[i] & sameFlag) ? static_cast<int32_t>(byte) : -static_cast<int32_t>(byte);
            } else if (!(flags[i] & sameFlag)) {
              f_.S16(at, word);
              at += 2;
              value += word;
            }
            extent = std::max(extent, std::fabs(static_cast<float>(static_cast<int16_t>(value))));
          }
        }
        // stb looks one point past a contour that starts off the curve: the
        // last contour may not be one such point alone.
        if (lastStart == count - 1 && !(flags[lastStart] & 1)) {
          return Fail(which + ": its last contour is a lone off-curve point");
        }
        own = count + 2 * uint64_t(contours);
      } else if (contours < 0) {
        uint64_t at = begin + 10;
        for (bool more = true; more;) {
          uint32_t flags = 0, component = 0;
          if (!inside(at, 4)) return Fail(which + ": its components run past its end");
          f_.U16(at, flags);
          f_.U16(at + 2, component);
          at += 4;
          // Components placed by matching points are not drawn by stb (it asserts on them).
          if (!(flags & 2)) return Fail(which + ": a component placed by matching points");
          // The placement as stb reads it: an offset, then a 2x2 matrix in 2.14 fixed point.
          float mtx[6] = {1, 0, 0, 1, 0, 0};
          const auto s16 = [&](uint64_t from) {
            int32_t v = 0;
            f_.S16(from, v);
            return v;
          };
          const auto s8 = [&](uint64_t from) {
            uint32_t v = 0;
            f_.U8(from, v);
            return static_cast<int32_t>(static_cast<int8_t>(v));
          };
          if (flags & 1) {
            mtx[4] = static_cast<float>(s16(at));
            mtx[5] = static_cast<float>(s16(at + 2));
            at += 4;
          } else {
            mtx[4] = static_cast<float>(s8(at));
            mtx[5] = static_cast<float>(s8(at + 1));
            at += 2;
          }
          if (flags & 8) {
            mtx[0] = mtx[3] = static_cast<float>(s16(at)) / 16384.0f;
            at += 2;
          } else if (flags & 0x40) {
            mtx[0] = static_cast<float>(s16(at)) / 16384.0f;
            mtx[3] = static_cast<float>(s16(at + 2)) / 16384.0f;
            at += 4;
          } else if (flags & 0x80) {
            for (int k = 0; k < 4; ++k) mtx[k] = static_cast<float>(s16(at + 2 * k)) / 16384.0f;
            at += 8;
          }
          if (at > end) return Fail(which + ": its components run past its end");
          float inner = 0.0f;
          if (!Outline(component, depth + 1, own, inner)) return false;
          // stb turns each placed point back into a short: it must fit one.
          const float m = std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]);
          const float n = std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]);
          const float x = m * ((std::fabs(mtx[0]) + std::fabs(mtx[2])) * inner + std::fabs(mtx[4]));
          const float y = n * ((std::fabs(mtx[1]) + std::fabs(mtx[3])) * inner + std::fabs(mtx[5]));
          if (!(x <= kMaxPlacedCoordinate && y <= kMaxPlacedCoordinate)) {
            return Fail(which + ": a component is placed beyond the coordinates a glyph can hold");
          }
          extent = std::max({extent, x, y});
          more = (flags & 0x20) != 0;
        }
      }
    }
    if (own > kMaxGlyphPoints) return Fail(which + ": more than " + std::to_string(kMaxGlyphPoints) + " points");
    counted_[glyph] = {own, extent};
    points += own;
    return true;
  }

  /// stb sizes each glyph's bitmap from the box in its header and its
  /// rasterizer assumes the outline stays inside (a point outside makes it
  /// assert or write outside the bitmap). Read safely now that the tables
  /// are known sound, the outlines as stb builds them must keep to their boxes.
  bool InsideBoxes(const std::vector<uint32_t>& glyphs) {
    stbtt_fontinfo info{};
    if (!stbtt_InitFont(&info, const_cast<unsigned char*>(bytes_.data()), 0)) return Fail("not a TrueType font");
    for (uint32_t glyph : glyphs) {
      const int g = static_cast<int>(glyph);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (!stbtt_GetGlyphBox(&info, g, &x0, &y0, &x1, &y1)) continue;  // no outline
      stbtt_vertex* vertices = nullptr;
      const int count = stbtt_GetGlyphShape(&info, g, &vertices);
      bool inside = true;
      const auto in = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
      for (int i = 0; i < count && inside; ++i) {
        const stbtt_vertex& v = vertices[i];
        inside = in(v.x, v.y) && (v.type != STBTT_vcurve || in(v.cx, v.cy));
      }
      stbtt_FreeShape(&info, vertices);
      if (!inside) return Fail("glyph " + std::to_string(glyph) + ": its outline leaves its bounding box");
    }
    return true;
  }

  const std::vector<uint8_t>& bytes_;
  FontBytes f_;
  Table cmap_, head_, hhea_, hmtx_, loca_, glyf_, maxp_, kern_, gpos_;
  std::pair<const char*, Table*> tables_[9] = {{"cmap", &cmap_}, {"head", &head_}, {"hhea", &hhea_},
                                               {"hmtx", &hmtx_}, {"loca", &loca_}, {"glyf", &glyf_},
                                               {"maxp", &maxp_}, {"kern", &kern_}, {"GPOS", &gpos_}};
  uint32_t locFormat_ = 0, glyphCount_ = 0, longMetrics_ = 0, mapFormat_ = 0;
  uint64_t map_ = 0;
  struct Counted {
    uint64_t points;
    float extent;
  };
  std::map<uint32_t, Counted> counted_;
  std::string why_;
};

}  // namespace

bool FontAtlas::Check(const std::vector<uint8_t>& ttf, std::string& error) {
  return FontChecker(ttf).Run(error);
}

struct FontAtlas::Data {
  std::vector<uint8_t> ttf;
  stbtt_fontinfo info{};
  std::vector<stbtt_packedchar> low = std::vector<stbtt_packedchar>(kCountLow);
  std::vector<stbtt_packedchar> high = std::vector<stbtt_packedchar>(kCountHigh);
  float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;  // baked pixels

  // Null for a character outside both ranges, U+FFFD included, so malformed bytes take no room and
  // draw nothing. 0xE9 (233) gives index 73 in `high`.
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
  // stb_truetype reads wherever the file's offsets point: check them first.
  if (!Check(ttf, error)) return nullptr;
  d.ttf = std::move(ttf);
  if (!stbtt_InitFont(&d.info, d.ttf.data(), 0)) {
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
  // At font size 32 the scale is 0.5, so a glyph baked with an advance of 40 moves the pen by 20.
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
