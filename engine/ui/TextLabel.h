#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

/// A line (or lines, split at '\n') of text drawn in its rectangle, centred
/// vertically. Rich-text tags (<b>, </i>, <color=#ff0000>, <size=40>...) are
/// accepted in the text and stripped for drawing: the label draws in one
/// colour and size. A '<' that does not start such a tag is drawn as is.
class TextLabel final : public Component {
  RAGNAP_COMPONENT(TextLabel)
 public:
  enum class Alignment { Left, Center, Right };

  void Reflect(FieldVisitor& visitor) override;

  const std::string& Text() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  /// The text with rich-text tags removed: what is drawn.
  std::string DisplayText() const;
  const glm::vec4& Color() const { return color; }
  void SetColor(const glm::vec4& value) { color = value; }

  /// Removes rich-text tags from `text`.
  static std::string StripTags(const std::string& text);
  /// The same into `out` (cleared first; its memory is reused).
  static void StripTags(const std::string& text, std::string& out);

  std::string text;
  /// Text height in canvas pixels.
  float fontSize = 48.0f;
  glm::vec4 color{0.2f, 0.2f, 0.2f, 1.0f};
  Alignment alignment = Alignment::Center;
};

}  // namespace engine
