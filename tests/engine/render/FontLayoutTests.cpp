// Word wrap of the UI's text: a text laid out in a box must place each glyph
// exactly where the lines it wraps into would place it when laid out alone,
// each line below the one before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/render/FontAtlas.h"

namespace {

constexpr float kSize = 64.0f;

class FontLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Assets assets(RAGNAP_SOURCE_DIR "/content");
    std::string error;
    font = engine::FontAtlas::Load(assets, "fonts/DejaVuSans.ttf", error);
    ASSERT_NE(font, nullptr) << error;
  }
  std::unique_ptr<engine::FontAtlas> font;
};

struct WrapCase {
  const char* name;
  std::string text;
  /// The box's width as the width of this line plus one pixel ("" for 0: no wrap).
  std::string fitsJust;
  std::vector<std::string> lines;
};

TEST_F(FontLayout, WrapsIntoTheLinesAPlayerReads) {
  const std::vector<WrapCase> cases = {
      {"words join while they fit", "Tap to play", "Tap to", {"Tap to", "play"}},
      {"a too long word stands alone", "a extraordinarily b", "a b", {"a", "extraordinarily", "b"}},
      {"a new line always breaks", "one\ntwo", "", {"one", "two"}},
      {"spaces before a line's first word are dropped", "  hi there", "hi", {"hi", "there"}},
      {"spaces between words are kept", "a  b", "", {"a  b"}},
      {"an empty line keeps its place", "up\n\ndown", "", {"up", "", "down"}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    const float width = c.fitsJust.empty() ? 0.0f : font->MeasureLine(c.fitsJust, kSize) + 1.0f;
    const glm::vec2 min(100.0f, 0.0f), max(100.0f + width, 600.0f);
    std::vector<engine::GlyphQuad> all;
    font->Layout(c.text, kSize, min, max, -1, all);

    size_t next = 0;
    float lastShift = -1e9f;
    for (const std::string& line : c.lines) {
      const std::vector<engine::GlyphQuad> alone = font->Layout(line, kSize, min, max, -1);
      ASSERT_LE(next + alone.size(), all.size()) << "line \"" << line << "\"";
      if (alone.empty()) continue;
      const float shift = all[next].min.y - alone[0].min.y;
      EXPECT_GT(shift, lastShift) << "line \"" << line << "\" is not below the one before";
      lastShift = shift;
      for (const engine::GlyphQuad& g : alone) {
        EXPECT_FLOAT_EQ(all[next].min.x, g.min.x) << "line \"" << line << "\"";
        EXPECT_NEAR(all[next].min.y - g.min.y, shift, 1e-3f) << "line \"" << line << "\"";
        ++next;
      }
    }
    EXPECT_EQ(next, all.size()) << "glyphs beyond the expected lines";
  }
}

TEST_F(FontLayout, LaysOutIntoTheGivenListReplacingWhatWasThereInItsOwnMemory) {
  // The list first holds a longer text's glyphs, which must all go.
  std::vector<engine::GlyphQuad> quads;
  font->Layout("Stage failed, try again", kSize, {0, 0}, {1000, 100}, 0, quads);
  const size_t before = quads.size();
  const engine::GlyphQuad* memory = quads.data();
  font->Layout("Level 12", kSize, {0, 0}, {400, 100}, 0, quads);
  EXPECT_EQ(quads.data(), memory) << "a shorter text reuses the list's memory";

  const std::vector<engine::GlyphQuad> fresh = font->Layout("Level 12", kSize, {0, 0}, {400, 100}, 0);
  ASSERT_EQ(quads.size(), fresh.size());
  EXPECT_LT(quads.size(), before);
  EXPECT_GE(quads.size(), 7u);
  for (size_t i = 0; i < quads.size(); ++i) {
    EXPECT_EQ(quads[i].min, fresh[i].min);
    EXPECT_EQ(quads[i].max, fresh[i].max);
    EXPECT_EQ(quads[i].uvMin, fresh[i].uvMin);
    EXPECT_EQ(quads[i].uvMax, fresh[i].uvMax);
    if (i > 0) {
      EXPECT_GT(quads[i].min.x, quads[i - 1].min.x) << "one line, read left to right";
    }
  }
}

}  // namespace
