#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

struct Texture;

/// What the UI system asks the renderer to draw this frame, back to front.
/// The UI fills it in its Render pass; the renderer draws it after the 3D scene.
struct UiDrawItem {
  enum class Kind { Rect, Image, Text };
  Kind kind = Kind::Rect;
  /// Screen space: reference-resolution pixels, origin top left, y down.
  /// World space: the canvas' own pixels, placed by `canvasToWorld`.
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  /// Colour with the effective alpha (fade groups multiplied in) already applied.
  glm::vec4 color{1.0f};
  const Texture* texture = nullptr;
  /// Texture coordinates of `min` and `max` (a filled image shows part of it).
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{1.0f};
  /// Filled images: 0..1 of a radial fill, clockwise from the top; 1 = whole.
  float radialFill = 1.0f;
  std::string text;
  /// Text height in the item's pixels.
  float fontSize = 32.0f;
  /// -1 left, 0 centre, 1 right (horizontal); text is centred vertically.
  int alignment = 0;
  /// Rotation about the rect's centre, degrees, clockwise on screen.
  float rotation = 0.0f;
  bool worldSpace = false;
  /// A world item drawn without the depth test (Canvas::overScene).
  bool overScene = false;
  glm::mat4 canvasToWorld{1.0f};
};

struct UiDrawList {
  /// The reference resolution screen-space items are laid out in, expanded
  /// along one axis to the window's aspect (see Canvas): [0, referenceSize]
  /// covers the whole window.
  glm::vec2 referenceSize{1080.0f, 1920.0f};
  std::vector<UiDrawItem> items;

  /// Empties the list. The items' text strings are kept, with their memory,
  /// for TakeText: the same labels drawn frame after frame then allocate nothing.
  void Clear() {
    // Last first, so that the next frame's first text takes back its own string.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (it->text.capacity() > std::string().capacity()) GiveBackText(std::move(it->text));
    }
    items.clear();
  }
  /// An empty string, with room from an earlier frame when there is one.
  std::string TakeText() {
    if (spareTexts_.empty()) return {};
    std::string text = std::move(spareTexts_.back());
    spareTexts_.pop_back();
    text.clear();
    return text;
  }
  void GiveBackText(std::string&& text) { spareTexts_.push_back(std::move(text)); }

 private:
  std::vector<std::string> spareTexts_;
};

}  // namespace engine
