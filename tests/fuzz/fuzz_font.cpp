// The font check and the glyph baker behind it, on damaged fonts. An input
// whose first byte is even is a font file in its own right; one whose first
// byte is odd edits the shipped font, so the fuzzer starts from a real font's
// tables instead of having to find one:
//   [odd byte] [u32 length kept, big-endian; 0xFFFFFFFF keeps it all]
//   then edits: [u32 offset] [u8 count] [count bytes written there]
// Offsets wrap around the kept length, and an edit stops at its end.
// Seeds: tests/tools/make_font_seeds.py.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::vector<uint8_t> EditedFont(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> shipped = [] {
    std::ifstream in(RAGNAP_SOURCE_DIR "/content/fonts/DejaVuSans.ttf", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  if (shipped.empty()) abort();
  std::vector<uint8_t> font = shipped;
  size_t at = 1;
  if (size >= at + 4) {
    const uint32_t keep = ReadU32(data + at);
    if (keep != 0xFFFFFFFFu) font.resize(keep % (shipped.size() + 1));
    at += 4;
  }
  while (!font.empty() && size >= at + 5) {
    size_t offset = ReadU32(data + at) % font.size();
    size_t count = data[at + 4];
    at += 5;
    for (; count > 0 && at < size && offset < font.size(); --count) font[offset++] = data[at++];
  }
  return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::vector<uint8_t> font = size > 0 && (data[0] & 1) ? EditedFont(data, size) : std::vector<uint8_t>(data, data + size);
  std::string checkError;
  const bool sound = engine::FontAtlas::Check(font, checkError);
  std::string error;
  const auto atlas = engine::FontAtlas::FromMemory(std::move(font), error);
  // A refused font says why, and the baker never takes one the check refused.
  if (!sound && (checkError.empty() || atlas || error != checkError)) {
    fprintf(stderr, "check: %s; load: %s\n", checkError.c_str(), error.c_str());
    abort();
  }
  if (atlas) {
    std::vector<engine::GlyphQuad> quads;
    atlas->Layout("Tap to play \xc3\x80 \xc3\xbf", 48.0f, {0, 0}, {400, 200}, 0, quads);
  }
  return 0;
}
