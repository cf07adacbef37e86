/*
 * Turns label text with markup into the plain text to draw. StripTags scans once, dropping what
 * IsTag accepts and copying the rest.
 */
#include "engine/ui/TextLabel.h"

#include <cctype>

#include "engine/content/FieldVisitor.h"

namespace engine {

void TextLabel::Reflect(FieldVisitor& visitor) {
  visitor.Visit("text", text);
  visitor.Visit("fontSize", fontSize);
  visitor.Visit("color", color);
  visitor.Visit("alignment", alignment, {"Left", "Center", "Right"});
}

std::string TextLabel::DisplayText() const { return StripTags(text); }

namespace {
// A rich-text tag: "b", "/b", "color=#ff0000", "#ff0000", "size=40", "br".
bool IsTag(std::string_view inner) {
  if (inner.empty() || inner.size() > 64) return false;
  if (inner.front() == '#') return inner.size() > 1;
  size_t i = inner.front() == '/' ? 1 : 0;
  if (i >= inner.size() || !std::isalpha(static_cast<unsigned char>(inner[i]))) return false;
  // Only the name before '=' is checked, so any value passes: "color=#ff0000" is judged by
  // "color". In "1 < 2 > 0" the inner text starts with a space, so it stays.
  for (; i < inner.size() && inner[i] != '='; ++i) {
    const unsigned char c = static_cast<unsigned char>(inner[i]);
    if (!std::isalnum(c) && c != '-') return false;
  }
  return true;
}
}  // namespace

std::string TextLabel::StripTags(const std::string& source) {
  std::string out;
  StripTags(source, out);
  return out;
}

void TextLabel::StripTags(const std::string& source, std::string& out) {
  // The source must be a different string from out, since this empties out before anything is
  // read.
  out.clear();
  out.reserve(source.size());
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '<') {
      const size_t close = source.find('>', i + 1);
      if (close != std::string::npos) {
        const std::string_view inner(source.data() + i + 1, close - i - 1);
        if (IsTag(inner)) {
          if (inner == "br") out += '\n';
          // The loop's ++i then steps past the '>'. When no tag matches, only the '<' is copied
          // and scanning resumes right after it, so "<<b>" yields "<".
          i = close;
          continue;
        }
      }
    }
    out += source[i];
  }
}

}  // namespace engine
